// Draws the data tree's pictures from code and rasterises its bitmap font: the default texture,
// the common sprite atlas, the area-of-effect disc, the two splash logos, a sky, a ground tile,
// a menu panel, and the default font with its page. Every run writes the same bytes, and the
// output is checked in, so only this tool needs the TrueType face it rasterises.
//
//   tool_gen_pictures [output folder]      (default: ./data, run from the repository root)
#include <stb_image_write.h>
#include <stb_truetype.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr double kPi = 3.14159265358979323846;
constexpr const char* kFaceFile = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf";
constexpr const char* kFaceLicence = "/usr/share/doc/fonts-dejavu-core/copyright";

// ---------------------------------------------------------------------------------------------
// Drawing: shapes are signed distances in pixels (negative inside), so every edge is smoothed
// by the same one-pixel ramp whatever its form.

struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
};

Rgba Mix(Rgba p, Rgba q, double t) {
    return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
}
Rgba Shade(Rgba c, double f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}
Rgba Alpha(Rgba c, double a) {
    return {c.r, c.g, c.b, a};
}

using Sdf = std::function<double(double, double)>;
using Paint = std::function<Rgba(double, double)>;

Sdf Everywhere() {
    return [](double, double) { return -1.0; };
}
Sdf Circle(double cx, double cy, double r) {
    return [=](double x, double y) { return std::hypot(x - cx, y - cy) - r; };
}
Sdf Ring(double cx, double cy, double r, double half) {
    return [=](double x, double y) { return std::fabs(std::hypot(x - cx, y - cy) - r) - half; };
}
// Half of a ring: the side that the direction (dx, dy) points to, with round ends.
Sdf HalfRing(double cx, double cy, double r, double half, double dx, double dy) {
    return [=](double x, double y) {
        if ((x - cx) * dx + (y - cy) * dy >= 0)
            return std::fabs(std::hypot(x - cx, y - cy) - r) - half;
        return std::min(std::hypot(x - cx + dy * r, y - cy - dx * r), std::hypot(x - cx - dy * r, y - cy + dx * r)) -
               half;
    };
}
Sdf RoundRect(double x0, double y0, double x1, double y1, double radius) {
    const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    const double hx = (x1 - x0) / 2 - radius, hy = (y1 - y0) / 2 - radius;
    return [=](double x, double y) {
        const double qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
        return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - radius;
    };
}
Sdf Segment(double ax, double ay, double bx, double by, double half) {
    return [=](double x, double y) {
        const double px = x - ax, py = y - ay, ex = bx - ax, ey = by - ay;
        const double t = std::clamp((px * ex + py * ey) / (ex * ex + ey * ey), 0.0, 1.0);
        return std::hypot(px - ex * t, py - ey * t) - half;
    };
}
// A simple polygon, convex or not, through its corners in order.
Sdf Polygon(std::vector<std::pair<double, double>> v) {
    return [v = std::move(v)](double x, double y) {
        double d = 1e30, s = 1;
        for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
            const double ex = v[j].first - v[i].first, ey = v[j].second - v[i].second;
            const double wx = x - v[i].first, wy = y - v[i].second;
            const double t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0, 1.0);
            d = std::min(d, std::hypot(wx - ex * t, wy - ey * t));
            const bool c1 = y >= v[i].second, c2 = y < v[j].second, c3 = ex * wy > ey * wx;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3))
                s = -s;
        }
        return s * d;
    };
}
// A sine-shaped stroke between x0 and x1; the distance is the usual first-order estimate.
Sdf Wave(double x0, double x1, double cy, double amplitude, double period, double half) {
    return [=](double x, double y) {
        const double k = 2 * kPi / period;
        const double slope = amplitude * k * std::cos(k * (x - x0));
        const double d = std::fabs(y - cy - amplitude * std::sin(k * (x - x0))) / std::sqrt(1 + slope * slope);
        return std::max(d - half, std::max(x0 - x, x - x1));
    };
}
Sdf Union(Sdf a, Sdf b) {
    return [=](double x, double y) { return std::min(a(x, y), b(x, y)); };
}
Sdf Union(std::initializer_list<Sdf> parts) {
    std::vector<Sdf> all(parts);
    return [all](double x, double y) {
        double d = 1e30;
        for (const Sdf& s : all)
            d = std::min(d, s(x, y));
        return d;
    };
}
// Joins the parts with a fillet of about k pixels, so that a cloud's puffs flow into each other.
Sdf Blend(std::initializer_list<Sdf> parts, double k) {
    std::vector<Sdf> all(parts);
    return [all, k](double x, double y) {
        double d = all[0](x, y);
        for (size_t i = 1; i < all.size(); ++i) {
            const double e = all[i](x, y), h = std::max(k - std::fabs(d - e), 0.0) / k;
            d = std::min(d, e) - h * h * k / 4;
        }
        return d;
    };
}
Sdf Intersect(Sdf a, Sdf b) {
    return [=](double x, double y) { return std::max(a(x, y), b(x, y)); };
}
Sdf Subtract(Sdf a, Sdf b) {
    return [=](double x, double y) { return std::max(a(x, y), -b(x, y)); };
}
Sdf Outline(Sdf a, double half) {
    return [=](double x, double y) { return std::fabs(a(x, y)) - half; };
}

Paint Flat(Rgba c) {
    return [=](double, double) { return c; };
}
Paint Vertical(Rgba top, Rgba bottom, double y0, double y1) {
    return [=](double, double y) { return Mix(top, bottom, std::clamp((y - y0) / (y1 - y0), 0.0, 1.0)); };
}

// An image being drawn, kept with premultiplied alpha so that layers compose exactly.
class Canvas {
public:
    Canvas(int width, int height) : mWidth(width), mHeight(height), mPixels(size_t(width) * height * 4, 0.0) {}

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }

    // Lays the paint over the image wherever the shape covers a pixel's centre.
    void Fill(const Sdf& shape, const Paint& paint) {
        for (int y = 0; y < mHeight; ++y)
            for (int x = 0; x < mWidth; ++x) {
                const double px = x + 0.5, py = y + 0.5;
                const double cover = std::clamp(0.5 - shape(px, py), 0.0, 1.0);
                if (cover > 0)
                    Over(x, y, paint(px, py), cover);
            }
    }
    void Fill(const Sdf& shape, Rgba colour) { Fill(shape, Flat(colour)); }

    // Copies another image in with its top-left corner at (x, y).
    void Place(const Canvas& from, int x, int y) {
        for (int j = 0; j < from.mHeight; ++j)
            std::copy_n(&from.mPixels[size_t(j) * from.mWidth * 4], size_t(from.mWidth) * 4,
                        &mPixels[(size_t(y + j) * mWidth + x) * 4]);
    }

    // Sets a pixel outright: the font page keeps each glyph's coverage exactly as rasterised.
    void Set(int x, int y, Rgba straight) {
        double* p = &mPixels[(size_t(y) * mWidth + x) * 4];
        p[0] = straight.r * straight.a, p[1] = straight.g * straight.a, p[2] = straight.b * straight.a;
        p[3] = straight.a;
    }

    // 8-bit RGBA with straight alpha, top row first. Wholly transparent pixels take the given
    // colour, so that a filtered edge does not fade towards black.
    std::vector<uint8_t> Bytes(Rgba clear = {0, 0, 0, 0}) const {
        std::vector<uint8_t> out(mPixels.size());
        auto byte = [](double v) { return uint8_t(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
        for (size_t i = 0; i < mPixels.size(); i += 4) {
            const double a = mPixels[i + 3];
            const bool empty = byte(a) == 0;
            out[i + 0] = empty ? byte(clear.r) : byte(mPixels[i + 0] / a);
            out[i + 1] = empty ? byte(clear.g) : byte(mPixels[i + 1] / a);
            out[i + 2] = empty ? byte(clear.b) : byte(mPixels[i + 2] / a);
            out[i + 3] = empty ? 0 : byte(a);
        }
        return out;
    }

private:
    void Over(int x, int y, Rgba c, double cover) {
        double* p = &mPixels[(size_t(y) * mWidth + x) * 4];
        const double a = c.a * cover;
        p[0] = c.r * a + p[0] * (1 - a);
        p[1] = c.g * a + p[1] * (1 - a);
        p[2] = c.b * a + p[2] * (1 - a);
        p[3] = a + p[3] * (1 - a);
    }

    int mWidth, mHeight;
    std::vector<double> mPixels;
};

// ---------------------------------------------------------------------------------------------
// Output

bool WritePng(const fs::path& path, const Canvas& canvas, Rgba clear = {0, 0, 0, 0}) {
    fs::create_directories(path.parent_path());
    const std::vector<uint8_t> bytes = canvas.Bytes(clear);
    if (!stbi_write_png(path.c_str(), canvas.Width(), canvas.Height(), 4, bytes.data(), canvas.Width() * 4)) {
        std::fprintf(stderr, "%s: cannot be written\n", path.c_str());
        return false;
    }
    std::printf("%-50s %4d x %-4d %7ju bytes\n", path.c_str(), canvas.Width(), canvas.Height(),
                static_cast<uintmax_t>(fs::file_size(path)));
    return true;
}

bool WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out.flush()) {
        std::fprintf(stderr, "%s: cannot be written\n", path.c_str());
        return false;
    }
    std::printf("%-50s %19ju bytes\n", path.c_str(), static_cast<uintmax_t>(fs::file_size(path)));
    return true;
}

bool ReadBytes(const char* path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot be read\n", path);
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Whole numbers are written without a fraction, so that the large tables stay short.
Json Number(double v) {
    if (v == std::floor(v) && std::fabs(v) < 1e9)
        return static_cast<int64_t>(v);
    return v;
}

double Quarter(double v) {
    return std::round(v * 4) / 4;
}

// ---------------------------------------------------------------------------------------------
// Stroked capitals for the logos, each in the box (x, y, w, h) with strokes of half width t.

Sdf LetterZ(double x, double y, double w, double h, double t) {
    return Union({Segment(x, y, x + w, y, t), Segment(x + w, y, x, y + h, t), Segment(x, y + h, x + w, y + h, t)});
}
Sdf LetterR(double x, double y, double w, double h, double t) {
    const double r = h * 0.275;
    return Union({Segment(x, y, x, y + h, t), Segment(x, y, x + w - r, y, t),
                  Segment(x, y + 2 * r, x + w - r, y + 2 * r, t), HalfRing(x + w - r, y + r, r, t, 1, 0),
                  Segment(x + w * 0.45, y + 2 * r, x + w, y + h, t)});
}
Sdf LetterB(double x, double y, double w, double h, double t) {
    const double r1 = h * 0.24, r2 = h * 0.26, w1 = w * 0.88;
    return Union({Segment(x, y, x, y + h, t), Segment(x, y, x + w1 - r1, y, t),
                  Segment(x, y + 2 * r1, x + w - r2, y + 2 * r1, t), Segment(x, y + h, x + w - r2, y + h, t),
                  HalfRing(x + w1 - r1, y + r1, r1, t, 1, 0), HalfRing(x + w - r2, y + 2 * r1 + r2, r2, t, 1, 0)});
}
Sdf LetterW(double x, double y, double w, double h, double t) {
    return Union({Segment(x, y, x + w * 0.25, y + h, t), Segment(x + w * 0.25, y + h, x + w * 0.5, y + h * 0.3, t),
                  Segment(x + w * 0.5, y + h * 0.3, x + w * 0.75, y + h, t),
                  Segment(x + w * 0.75, y + h, x + w, y, t)});
}

// ---------------------------------------------------------------------------------------------
// Single pictures

Canvas DefaultTexture() {
    Canvas c(8, 8);
    c.Fill(Everywhere(), Rgba{1, 1, 1, 1});
    return c;
}

// The slowing potion's puddle: its colour, densest at the rim and faint in the middle.
Canvas AreaOfEffect() {
    Canvas c(128, 128);
    const Rgba purple{0.62, 0.36, 0.88, 1};
    c.Fill(Circle(64, 64, 62), [=](double x, double y) {
        const double r = std::hypot(x - 64, y - 64) / 62;
        return Alpha(Mix(Shade(purple, 1.15), purple, r), 0.3 + 0.55 * r * r * r);
    });
    c.Fill(Ring(64, 64, 58, 1.5), Rgba{0.9, 0.8, 1.0, 0.5});
    return c;
}

Canvas SplashStudio() {
    Canvas c(512, 288);
    const Rgba orange{0.98, 0.56, 0.16, 1}, white{0.96, 0.96, 0.98, 1};
    c.Fill(Everywhere(), Vertical({0.05, 0.07, 0.13, 1}, {0.11, 0.14, 0.24, 1}, 0, 288));
    c.Fill(Ring(256, 144, 104, 6), orange);
    c.Fill(Circle(256 + 104 * std::cos(-kPi / 4), 144 + 104 * std::sin(-kPi / 4), 13), orange);
    c.Fill(LetterZ(180, 104, 62, 80, 8), white);
    c.Fill(LetterR(270, 104, 60, 80, 8), orange);
    return c;
}

Canvas SplashTeam() {
    Canvas c(512, 288);
    const Rgba white{1, 1, 1, 1};
    c.Fill(Everywhere(), Vertical({0.98, 0.96, 0.91, 1}, {0.91, 0.87, 0.79, 1}, 0, 288));
    c.Fill(Circle(200, 150, 80), Rgba{0.47, 0.22, 0.58, 0.9});
    c.Fill(Circle(312, 150, 80), Rgba{0.27, 0.58, 0.30, 0.85});
    for (const auto& [x, y] : {std::pair{244.0, 58.0}, {268.0, 58.0}, {256.0, 40.0}})
        c.Fill(Circle(x, y, 12), Rgba{0.82, 0.22, 0.28, 1});
    c.Fill(Segment(256, 28, 262, 14, 2.5), Rgba{0.27, 0.50, 0.25, 1});
    c.Fill(LetterB(158, 110, 58, 80, 8), white);
    c.Fill(LetterW(270, 110, 88, 80, 7.5), white);
    return c;
}

Canvas Sky() {
    Canvas c(256, 256);
    c.Fill(Everywhere(), Vertical({0.33, 0.58, 0.90, 1}, {0.80, 0.91, 0.98, 1}, 0, 256));
    auto cloud = [&](double x, double y, double s) {
        const Sdf puffs = Blend({Circle(x - 22 * s, y + 8 * s, 17 * s), Circle(x, y, 24 * s),
                                 Circle(x + 24 * s, y + 9 * s, 16 * s),
                                 RoundRect(x - 38 * s, y + 6 * s, x + 40 * s, y + 25 * s, 9 * s)},
                                8 * s);
        c.Fill(puffs, Vertical({1, 1, 1, 0.95}, {0.88, 0.92, 0.97, 0.95}, y - 24 * s, y + 25 * s));
    };
    cloud(72, 70, 1.0);
    cloud(190, 150, 0.8);
    cloud(200, 40, 0.45);
    return c;
}

// Repeats from left to right: the grass waves and the stones wrap round the edges.
Canvas GroundTile() {
    Canvas c(64, 64);
    c.Fill(Everywhere(), Vertical({0.52, 0.35, 0.21, 1}, {0.40, 0.26, 0.15, 1}, 10, 64));
    const struct {
        double x, y, r;
        Rgba colour;
    } stones[] = {
        {10, 30, 3.5, {0.38, 0.25, 0.15, 1}}, {34, 44, 4.5, {0.62, 0.47, 0.32, 1}}, {54, 26, 3, {0.62, 0.47, 0.32, 1}},
        {22, 56, 3, {0.36, 0.23, 0.14, 1}},   {60, 52, 3.5, {0.38, 0.25, 0.15, 1}}, {44, 34, 2, {0.36, 0.23, 0.14, 1}},
    };
    for (const auto& s : stones)
        for (double shift : {-64.0, 0.0, 64.0})
            c.Fill(Circle(s.x + shift, s.y, s.r), s.colour);
    auto edge = [](double x) { return 12 + 2.5 * std::sin(2 * kPi * x / 32); };
    c.Fill([=](double x, double y) { return y - edge(x); }, Rgba{0.33, 0.66, 0.24, 1});
    c.Fill([=](double x, double y) { return std::max(y - edge(x) + 7, -y); }, Rgba{0.47, 0.80, 0.33, 1});
    return c;
}

Canvas MenuPanel() {
    Canvas c(256, 160);
    const Sdf body = RoundRect(4, 4, 252, 156, 18);
    c.Fill(body, Vertical({0.98, 0.95, 0.86, 1}, {0.93, 0.87, 0.74, 1}, 4, 156));
    c.Fill(Outline(RoundRect(12, 12, 244, 148, 11), 0.6), Rgba{0.66, 0.52, 0.34, 0.7});
    c.Fill(Outline(body, 2), Rgba{0.45, 0.30, 0.18, 1});
    return c;
}

// ---------------------------------------------------------------------------------------------
// Atlas regions

// Unselected and selected looks of a menu button; the label is a text of its own on top.
Canvas Button(bool selected) {
    Canvas c(192, 64);
    const Sdf body = RoundRect(3, 3, 189, 61, 16);
    if (selected)
        c.Fill(body, Vertical({1.0, 0.80, 0.30, 1}, {0.93, 0.55, 0.12, 1}, 3, 61));
    else
        c.Fill(body, Vertical({0.25, 0.44, 0.64, 1}, {0.15, 0.29, 0.47, 1}, 3, 61));
    c.Fill(RoundRect(12, 8, 180, 30, 11), Rgba{1, 1, 1, selected ? 0.25 : 0.12});
    c.Fill(Outline(body, selected ? 2.0 : 1.25), selected ? Rgba{1, 1, 1, 1} : Rgba{0.85, 0.89, 0.95, 0.9});
    return c;
}

Canvas Potion(Rgba liquid) {
    Canvas c(64, 80);
    const Rgba ink{0.14, 0.13, 0.22, 1};
    const Sdf glass = Union(Circle(32, 52, 23), RoundRect(25, 16, 39, 36, 3));
    c.Fill(glass, Rgba{0.92, 0.96, 1.0, 0.35});
    const Sdf level = [](double x, double y) { return 41 + 1.5 * std::sin(x / 4) - y; };
    c.Fill(Intersect(Circle(32, 52, 20), level), Vertical(Shade(liquid, 1.1), Shade(liquid, 0.7), 40, 72));
    c.Fill(Outline(glass, 1.25), ink);
    const Sdf cork = RoundRect(23, 7, 41, 19, 3);
    c.Fill(cork, Rgba{0.64, 0.44, 0.25, 1});
    c.Fill(Outline(cork, 1.0), ink);
    c.Fill(Segment(21.5, 47, 20.5, 57, 2.2), Rgba{1, 1, 1, 0.75});
    return c;
}

enum class Emblem { Wave, House, Hook, Star, Crescent, Clock, Heart, Hat, Paw };

// Each character's sign, centred on (cx, cy) and about 2s across.
Sdf EmblemShape(Emblem e, double cx, double cy, double s) {
    switch (e) {
    case Emblem::Wave:
        return Union(Wave(cx - s, cx + s, cy - s * 0.35, s * 0.22, s, 1.8),
                     Wave(cx - s, cx + s, cy + s * 0.35, s * 0.22, s, 1.8));
    case Emblem::House:
        return Subtract(Union(Polygon({{cx - s, cy - 0.05 * s}, {cx, cy - s}, {cx + s, cy - 0.05 * s}}),
                              RoundRect(cx - 0.7 * s, cy - 0.2 * s, cx + 0.7 * s, cy + s, 1)),
                        RoundRect(cx - 0.22 * s, cy + 0.3 * s, cx + 0.22 * s, cy + s + 2, 1));
    case Emblem::Hook:
        return Union({Segment(cx + 0.5 * s, cy - 0.7 * s, cx + 0.5 * s, cy + 0.25 * s, 1.8),
                      HalfRing(cx, cy + 0.25 * s, 0.5 * s, 1.8, 0, 1), Ring(cx + 0.5 * s, cy - 0.85 * s, 0.2 * s, 1.3),
                      Segment(cx - 0.5 * s, cy + 0.25 * s, cx - 0.75 * s, cy - 0.05 * s, 1.6)});
    case Emblem::Star: {
        std::vector<std::pair<double, double>> corners;
        for (int i = 0; i < 10; ++i) {
            const double r = i % 2 ? 0.45 * s : s, angle = -kPi / 2 + i * kPi / 5;
            corners.push_back({cx + r * std::cos(angle), cy + r * std::sin(angle)});
        }
        return Polygon(std::move(corners));
    }
    case Emblem::Crescent:
        return Subtract(Circle(cx, cy, s), Circle(cx + 0.45 * s, cy - 0.25 * s, 0.82 * s));
    case Emblem::Clock:
        return Union({Ring(cx, cy, 0.9 * s, 1.6), Segment(cx, cy, cx, cy - 0.6 * s, 1.4),
                      Segment(cx, cy, cx + 0.45 * s, cy, 1.4), Segment(cx, cy - 0.9 * s, cx, cy - 1.15 * s, 1.8)});
    case Emblem::Heart:
        return Union({Circle(cx - 0.45 * s, cy - 0.3 * s, 0.5 * s), Circle(cx + 0.45 * s, cy - 0.3 * s, 0.5 * s),
                      Polygon({{cx - 0.92 * s, cy - 0.12 * s}, {cx + 0.92 * s, cy - 0.12 * s}, {cx, cy + 0.95 * s}})});
    case Emblem::Hat:
        return Subtract(Union(RoundRect(cx - s, cy + 0.45 * s, cx + s, cy + 0.72 * s, 1.5),
                              RoundRect(cx - 0.6 * s, cy - s, cx + 0.6 * s, cy + 0.5 * s, 1)),
                        RoundRect(cx - 0.6 * s - 1, cy + 0.08 * s, cx + 0.6 * s + 1, cy + 0.26 * s, 0.5));
    case Emblem::Paw:
        return Union({Circle(cx, cy + 0.38 * s, 0.5 * s), Circle(cx - 0.64 * s, cy - 0.12 * s, 0.22 * s),
                      Circle(cx - 0.23 * s, cy - 0.55 * s, 0.23 * s), Circle(cx + 0.23 * s, cy - 0.55 * s, 0.23 * s),
                      Circle(cx + 0.64 * s, cy - 0.12 * s, 0.22 * s)});
    }
    return Circle(cx, cy, s);
}

struct Character {
    const char* name;
    Rgba cover, sign;
    Emblem emblem;
};

// A closed book in the character's colour, with the player's band (red for the first player,
// blue for the second) across its lower cover.
Canvas Book(const Character& who, Rgba band) {
    Canvas c(64, 80);
    const Rgba ink{0.16, 0.12, 0.10, 1};
    c.Fill(RoundRect(9, 8, 60, 77, 3), Rgba{0.97, 0.94, 0.84, 1});
    c.Fill(Outline(RoundRect(9, 8, 60, 77, 3), 0.75), ink);
    const Sdf cover = RoundRect(4, 3, 56, 73, 4);
    c.Fill(cover, Vertical(Shade(who.cover, 1.08), Shade(who.cover, 0.9), 3, 73));
    c.Fill(RoundRect(4, 3, 13, 73, 4), Shade(who.cover, 0.68));
    c.Fill(Outline(RoundRect(17, 7, 52, 69, 3), 0.6), Alpha(who.sign, 0.8));
    c.Fill(RoundRect(13, 50, 56, 62, 0), Rgba{1, 1, 1, 1});
    c.Fill(RoundRect(13, 51.5, 56, 60.5, 0), band);
    c.Fill(EmblemShape(who.emblem, 34.5, 28, 12), who.sign);
    c.Fill(Outline(cover, 0.9), ink);
    return c;
}

struct Region {
    std::string name;
    Canvas picture;
};

std::vector<Region> AtlasRegions() {
    const Character characters[] = {
        {"mermaid", {0.10, 0.60, 0.62, 1}, {0.92, 0.98, 0.95, 1}, Emblem::Wave},
        {"hanselgretel", {0.62, 0.40, 0.20, 1}, {0.99, 0.88, 0.62, 1}, Emblem::House},
        {"captainhook", {0.42, 0.10, 0.22, 1}, {0.95, 0.80, 0.35, 1}, Emblem::Hook},
        {"peterpan", {0.22, 0.58, 0.20, 1}, {1.00, 0.93, 0.45, 1}, Emblem::Star},
        {"seawitch", {0.34, 0.16, 0.46, 1}, {0.72, 0.95, 0.88, 1}, Emblem::Crescent},
        {"whiterabbit", {0.92, 0.90, 0.84, 1}, {0.30, 0.26, 0.34, 1}, Emblem::Clock},
        {"caperucita", {0.80, 0.14, 0.14, 1}, {1.00, 0.92, 0.88, 1}, Emblem::Heart},
        {"madhatter", {0.88, 0.62, 0.12, 1}, {0.26, 0.14, 0.30, 1}, Emblem::Hat},
        {"wolf", {0.44, 0.45, 0.50, 1}, {0.95, 0.95, 0.97, 1}, Emblem::Paw},
    };
    std::vector<Region> regions;
    regions.push_back({"Fase1", Button(false)});
    regions.push_back({"Fase2", Button(true)});
    regions.push_back({"background_asset_powerup_blue", Potion({0.18, 0.48, 1.00, 1})});
    regions.push_back({"background_asset_powerup_yellow", Potion({1.00, 0.84, 0.14, 1})});
    regions.push_back({"background_asset_powerup_purple", Potion({0.60, 0.24, 0.86, 1})});
    for (const Character& who : characters) {
        const std::string book = std::string("background_asset_hud_books_") + who.name;
        regions.push_back({book + "_red", Book(who, {0.86, 0.14, 0.14, 1})});
        regions.push_back({book + "_blue", Book(who, {0.14, 0.36, 0.88, 1})});
    }
    return regions;
}

// Regions are laid out in rows, left to right, two transparent pixels apart, so that no
// region's edge texel borders another's.
bool WriteAtlas(const fs::path& folder) {
    constexpr int kWidth = 512, kGap = 2;
    std::vector<Region> regions = AtlasRegions();
    std::vector<std::pair<int, int>> at;
    int x = 0, y = 0, row = 0;
    for (const Region& r : regions) {
        if (x + r.picture.Width() > kWidth) {
            x = 0, y += row + kGap, row = 0;
        }
        at.push_back({x, y});
        x += r.picture.Width() + kGap;
        row = std::max(row, r.picture.Height());
    }
    const int height = (y + row + 15) / 16 * 16;

    Canvas page(kWidth, height);
    Json frames = Json::array();
    for (size_t i = 0; i < regions.size(); ++i) {
        const Canvas& p = regions[i].picture;
        page.Place(p, at[i].first, at[i].second);
        frames.push_back({{"filename", regions[i].name + ".png"},
                          {"rotated", false},
                          {"trimmed", false},
                          {"frame", {{"x", at[i].first}, {"y", at[i].second}, {"w", p.Width()}, {"h", p.Height()}}},
                          {"spriteSourceSize", {{"x", 0}, {"y", 0}, {"w", p.Width()}, {"h", p.Height()}}},
                          {"sourceSize", {{"w", p.Width()}, {"h", p.Height()}}},
                          {"pivot", {{"x", 0.5}, {"y", 0.5}}}});
    }
    const Json atlas = {{"meta", {{"image", "common_assets.png"}, {"size", {{"w", kWidth}, {"h", height}}}}},
                        {"frames", frames}};
    return WritePng(folder / "common_assets.png", page) &&
           WriteText(folder / "common_assets.atlas", atlas.dump(4) + "\n");
}

// ---------------------------------------------------------------------------------------------
// The bitmap font: character codes 0 to 255, so that the Latin-1 letters of the Spanish and
// English texts are there, and a stray control character (a tab, a carriage return) finds an
// empty glyph instead of reading outside the table.

constexpr int kCodes = 256;
constexpr float kPixelHeight = 48.0f;
constexpr int kPageWidth = 512;

bool IsControl(int code) {
    return code < 32 || (code >= 127 && code < 160);
}

struct PagePlace {
    int x = 0, y = 0, w = 0, h = 0;     // the glyph's own pixels on the page
    int left = 0, top = 0;              // their offset from the pen, y downwards
};

bool WriteFont(const fs::path& folder, const std::string& face) {
    stbtt_fontinfo info;
    const auto* data = reinterpret_cast<const unsigned char*>(face.data());
    if (!stbtt_InitFont(&info, data, stbtt_GetFontOffsetForIndex(data, 0))) {
        std::fprintf(stderr, "%s: not a TrueType face\n", kFaceFile);
        return false;
    }
    const float scale = stbtt_ScaleForPixelHeight(&info, kPixelHeight);
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);

    // A letter the face lacks is shown as a question mark rather than as nothing.
    std::vector<int> glyphOf(kCodes, 0);
    for (int code = 0; code < kCodes; ++code)
        if (!IsControl(code)) {
            const int g = stbtt_FindGlyphIndex(&info, code);
            glyphOf[code] = g ? g : stbtt_FindGlyphIndex(&info, '?');
        }

    // Tallest first, so that the rows of the page waste little; a glyph shared by several
    // codes is placed once.
    std::map<int, PagePlace> places;
    for (int code = 0; code < kCodes; ++code)
        if (glyphOf[code] && !places.count(glyphOf[code])) {
            int x0, y0, x1, y1;
            stbtt_GetGlyphBitmapBox(&info, glyphOf[code], scale, scale, &x0, &y0, &x1, &y1);
            places[glyphOf[code]] = {0, 0, x1 - x0, y1 - y0, x0, y0};
        }
    std::vector<int> order;
    for (const auto& [g, p] : places)
        if (p.w > 0 && p.h > 0)
            order.push_back(g);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return places[a].h > places[b].h; });

    // Each glyph keeps two clear pixels on every side: the quad takes in one of them, so the
    // filtered page fades to nothing at the quad's edge and never reaches a neighbour.
    constexpr int kPad = 2;
    int x = 0, y = 0, row = 0;
    for (int g : order) {
        PagePlace& p = places[g];
        if (x + p.w + 2 * kPad > kPageWidth)
            x = 0, y += row, row = 0;
        p.x = x + kPad, p.y = y + kPad;
        x += p.w + 2 * kPad;
        row = std::max(row, p.h + 2 * kPad);
    }
    int height = 32;
    while (height < y + row)
        height *= 2;
    if (height > 512) {
        std::fprintf(stderr, "the font page would be %d pixels high\n", height);
        return false;
    }

    Canvas page(kPageWidth, height);
    std::vector<unsigned char> coverage;
    for (int g : order) {
        const PagePlace& p = places[g];
        coverage.assign(size_t(p.w) * p.h, 0);
        stbtt_MakeGlyphBitmap(&info, coverage.data(), p.w, p.h, p.w, scale, scale, g);
        for (int j = 0; j < p.h; ++j)
            for (int i = 0; i < p.w; ++i)
                if (const unsigned char a = coverage[size_t(j) * p.w + i])
                    page.Set(p.x + i, p.y + j, {1, 1, 1, a / 255.0});
    }

    // The reader takes (X0, X1) as the lower-left corner of the quad, with (U0, V0), and
    // (Y0, Y1) as the upper-right one, with (U1, V1); y and v grow upwards, the page's rows
    // being stored bottom row first.
    const double W = kPageWidth, H = height;
    std::string glyphs, kerning;
    for (int code = 0; code < kCodes; ++code) {
        Json box = {{"X0", 0}, {"X1", 0}, {"Y0", 0}, {"Y1", 0}};
        Json uv = {{"U0", 0}, {"V0", 0}, {"U1", 0}, {"V1", 0}};
        double advance = 0;
        if (const int g = glyphOf[code]) {
            int width = 0, bearing = 0;
            stbtt_GetGlyphHMetrics(&info, g, &width, &bearing);
            advance = Quarter(width * scale);
            const PagePlace& p = places[g];
            if (p.w > 0 && p.h > 0) {
                box = {{"X0", p.left - 1}, {"X1", -(p.top + p.h + 1)}, {"Y0", p.left + p.w + 1}, {"Y1", -(p.top - 1)}};
                uv = {{"U0", (p.x - 1) / W}, {"V0", (H - (p.y + p.h + 1)) / H},
                      {"U1", (p.x + p.w + 1) / W}, {"V1", (H - (p.y - 1)) / H}};
            }
        }
        const Json glyph = {{"CharacterCode", code},
                            {"Bounding_box", box},
                            {"Texture_coordinate", uv},
                            {"Advance_width", Number(advance)}};
        glyphs += "        " + glyph.dump() + (code + 1 < kCodes ? ",\n" : "\n");

        Json pairs = Json::array();
        for (int next = 0; next < kCodes; ++next) {
            const int left = glyphOf[code], right = glyphOf[next];
            const double kern = left && right ? stbtt_GetGlyphKernAdvance(&info, left, right) * scale : 0.0;
            pairs.push_back(Number(Quarter(kern)));
        }
        kerning += "        " + pairs.dump() + (code + 1 < kCodes ? ",\n" : "\n");
    }

    // Written by hand rather than dumped whole, so that each glyph and each kerning row takes
    // one line; the keys stand in the library's sorted order.
    std::string font = "{\n";
    font += "    \"CharachterCount\": " + std::to_string(kCodes) + ",\n";
    font += "    \"FirstCharacterCode\": 0,\n";
    font += "    \"FontSize\": " + Number(kPixelHeight).dump() + ",\n";
    font += "    \"Glyph\": [\n" + glyphs + "    ],\n";
    font += "    \"LastCharacterCode\": " + std::to_string(kCodes - 1) + ",\n";
    font += "    \"LineGap\": " + Number(Quarter((ascent - descent + lineGap) * scale)).dump() + ",\n";
    font += "    \"kernelTable\": [\n" + kerning + "    ]\n";
    font += "}\n";

    // The page is white throughout, its alpha the coverage: text is tinted and blended by alpha.
    return WritePng(folder / "HennyPenny-Regular.png", page, {1, 1, 1, 0}) &&
           WriteText(folder / "HennyPenny-Regular.font", font);
}

} // namespace

int main(int argc, char** argv) {
    const fs::path root = argc > 1 ? argv[1] : "data";
    const fs::path images = root / "Images", fonts = root / "Fonts";
    bool ok = WritePng(images / "Default.png", DefaultTexture());
    ok = WritePng(images / "AreaOfEffect.png", AreaOfEffect()) && ok;
    ok = WritePng(images / "Splash_ZR.png", SplashStudio()) && ok;
    ok = WritePng(images / "Splash_Team.png", SplashTeam()) && ok;
    ok = WritePng(images / "Background_Sky.png", Sky()) && ok;
    ok = WritePng(images / "Tile_Ground.png", GroundTile()) && ok;
    ok = WritePng(images / "Menu_Panel.png", MenuPanel()) && ok;
    ok = WriteAtlas(root / "Atlases" / "Common") && ok;

    std::string face, licence;
    if (ReadBytes(kFaceFile, face) && ReadBytes(kFaceLicence, licence)) {
        ok = WriteFont(fonts, face) && ok;
        ok = WriteText(fonts / "HennyPenny-Regular.LICENSE.txt", licence) && ok;
        const std::string readme = "HennyPenny-Regular.font and HennyPenny-Regular.png are DejaVu Serif Bold (Debian's "
                                   "fonts-dejavu-core), rasterised at " + std::to_string(int(kPixelHeight)) +
                                   " pixels by tools/gen_pictures.cpp under the file name the engine loads by default; "
                                   "its licence is HennyPenny-Regular.LICENSE.txt.\n";
        ok = WriteText(fonts / "README.txt", readme) && ok;
    } else {
        ok = false;
    }
    return ok ? 0 : 1;
}
