#pragma once
// Pictures for the generator: colours, shapes as signed distances, and straight-alpha pictures
// painted from them with smooth edges. Only the generator's headers include it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace Kit {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

// "#rrggbb" or "#rrggbbaa".
inline Rgba Hex(const char* text) {
    unsigned v[4] = {0, 0, 0, 255};
    const char* p = text[0] == '#' ? text + 1 : text;
    size_t n = std::char_traits<char>::length(p) / 2;
    for (size_t i = 0; i < n && i < 4; ++i)
        std::sscanf(p + 2 * i, "%2x", &v[i]);
    return {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
}

inline Rgba Shade(Rgba c, float factor) {
    return {std::clamp(c.r * factor, 0.0f, 1.0f), std::clamp(c.g * factor, 0.0f, 1.0f),
            std::clamp(c.b * factor, 0.0f, 1.0f), c.a};
}

inline Rgba Mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

inline Rgba WithAlpha(Rgba c, float a) {
    c.a = a;
    return c;
}

// A shape as a signed distance in pixels: below 0 inside. Picture space: x right, y down.
using Shape = std::function<float(float x, float y)>;

inline Shape Circle(float cx, float cy, float r) {
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}

inline Shape Ellipse(float cx, float cy, float rx, float ry) {
    return [=](float x, float y) {
        float px = (x - cx) / rx, py = (y - cy) / ry;
        float k0 = std::hypot(px, py);
        float k1 = std::hypot(px / rx, py / ry);
        return k1 > 0 ? k0 * (k0 - 1.0f) / k1 : -std::min(rx, ry);
    };
}

inline Shape RoundRect(float x0, float y0, float x1, float y1, float radius) {
    return [=](float x, float y) {
        float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
        float hx = (x1 - x0) / 2 - radius, hy = (y1 - y0) / 2 - radius;
        float qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
        float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
        return outside + std::min(std::max(qx, qy), 0.0f) - radius;
    };
}

inline Shape Rect(float x0, float y0, float x1, float y1) {
    return RoundRect(x0, y0, x1, y1, 0.0f);
}

// A thick line with round ends.
inline Shape Capsule(float ax, float ay, float bx, float by, float r) {
    return [=](float x, float y) {
        float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
        float len2 = dx * dx + dy * dy;
        float t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0f, 1.0f) : 0.0f;
        return std::hypot(px - dx * t, py - dy * t) - r;
    };
}

inline Shape Polygon(std::vector<float> points) {
    return [points](float x, float y) {
        size_t n = points.size() / 2;
        float best = 1e9f;
        bool inside = false;
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            float ax = points[2 * j], ay = points[2 * j + 1], bx = points[2 * i], by = points[2 * i + 1];
            float dx = bx - ax, dy = by - ay;
            float len2 = dx * dx + dy * dy;
            float t = len2 > 0 ? std::clamp(((x - ax) * dx + (y - ay) * dy) / len2, 0.0f, 1.0f) : 0.0f;
            best = std::min(best, std::hypot(x - ax - dx * t, y - ay - dy * t));
            if ((ay > y) != (by > y) && x < ax + (bx - ax) * (y - ay) / (by - ay))
                inside = !inside;
        }
        return inside ? -best : best;
    };
}

// A star of the given points, outer and inner radius, one point straight up.
inline Shape Star(float cx, float cy, int spikes, float outer, float inner) {
    std::vector<float> points;
    for (int i = 0; i < spikes * 2; ++i) {
        float angle = std::numbers::pi_v<float> * (0.5f + static_cast<float>(i) / spikes);
        float r = i % 2 ? inner : outer;
        points.push_back(cx + r * std::cos(angle));
        points.push_back(cy - r * std::sin(angle));
    }
    return Polygon(points);
}

inline Shape Union(Shape a, Shape b) {
    return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}

inline Shape Subtract(Shape a, Shape b) {
    return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}

// Straight-alpha RGBA pixels, top row first.
class Picture {
public:
    Picture(int width, int height) : mWidth(width), mHeight(height), mPixels(size_t(width) * height) {}

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    const Rgba& At(int x, int y) const { return mPixels[size_t(y) * mWidth + x]; }

    // Fills the shape, with a border of the given width inside its edge when the border colour
    // has any alpha; the edge is smoothed over one pixel.
    Picture& Paint(const Shape& shape, Rgba fill, Rgba border = {}, float borderWidth = 0.0f) {
        return PaintWith(shape, [&](float, float) { return fill; }, border, borderWidth);
    }

    // Fills with a colour from `top` at y0 to `bottom` at y1.
    Picture& Gradient(const Shape& shape, float y0, Rgba top, float y1, Rgba bottom) {
        return PaintWith(
            shape, [&](float, float y) { return Mix(top, bottom, std::clamp((y - y0) / (y1 - y0), 0.0f, 1.0f)); }, {},
            0.0f);
    }

    Picture& PaintWith(const Shape& shape, const std::function<Rgba(float, float)>& colour, Rgba border,
                       float borderWidth) {
        for (int py = 0; py < mHeight; ++py) {
            for (int px = 0; px < mWidth; ++px) {
                float x = px + 0.5f, y = py + 0.5f;
                float d = shape(x, y);
                float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
                if (coverage <= 0.0f)
                    continue;
                Rgba c = colour(x, y);
                if (border.a > 0.0f && borderWidth > 0.0f)
                    c = Mix(border, c, std::clamp(-d - borderWidth + 0.5f, 0.0f, 1.0f));
                Over(mPixels[size_t(py) * mWidth + px], c, coverage * c.a);
            }
        }
        return *this;
    }

    // Gives see-through pixels the colour of their visible neighbours, so that filtering at a
    // shape's edge does not pull in black.
    void Bleed(int passes) {
        for (int pass = 0; pass < passes; ++pass) {
            std::vector<Rgba> next = mPixels;
            for (int y = 0; y < mHeight; ++y) {
                for (int x = 0; x < mWidth; ++x) {
                    Rgba& out = next[size_t(y) * mWidth + x];
                    if (out.a > 0.0f || out.r + out.g + out.b > 0.0f)
                        continue;
                    float r = 0, g = 0, b = 0;
                    int count = 0;
                    for (int dy = -1; dy <= 1; ++dy) {
                        for (int dx = -1; dx <= 1; ++dx) {
                            int nx = x + dx, ny = y + dy;
                            if (nx < 0 || ny < 0 || nx >= mWidth || ny >= mHeight)
                                continue;
                            const Rgba& n = mPixels[size_t(ny) * mWidth + nx];
                            if (n.a > 0.0f || n.r + n.g + n.b > 0.0f) {
                                r += n.r;
                                g += n.g;
                                b += n.b;
                                ++count;
                            }
                        }
                    }
                    if (count)
                        out = {r / count, g / count, b / count, 0.0f};
                }
            }
            mPixels = std::move(next);
        }
    }

    // The same picture with a border of `margin` pixels around it: see-through, or repeating the
    // edge pixels for pictures that are stretched and must stay solid to their edges.
    Picture Padded(int margin, bool repeatEdges = false) const {
        Picture out(mWidth + 2 * margin, mHeight + 2 * margin);
        for (int y = 0; y < out.mHeight; ++y) {
            for (int x = 0; x < out.mWidth; ++x) {
                int sx = x - margin, sy = y - margin;
                bool inside = sx >= 0 && sy >= 0 && sx < mWidth && sy < mHeight;
                if (inside || repeatEdges)
                    out.mPixels[size_t(y) * out.mWidth + x] =
                        At(std::clamp(sx, 0, mWidth - 1), std::clamp(sy, 0, mHeight - 1));
            }
        }
        return out;
    }

private:
    static void Over(Rgba& dst, Rgba src, float alpha) {
        float outA = alpha + dst.a * (1.0f - alpha);
        if (outA <= 0.0f)
            return;
        float keep = dst.a * (1.0f - alpha);
        dst.r = (src.r * alpha + dst.r * keep) / outA;
        dst.g = (src.g * alpha + dst.g * keep) / outA;
        dst.b = (src.b * alpha + dst.b * keep) / outA;
        dst.a = outA;
    }

    int mWidth, mHeight;
    std::vector<Rgba> mPixels;
};

} // namespace Kit
