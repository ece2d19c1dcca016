// Draws frames of a skeleton's animation side by side into a PNG, on the CPU, through the
// skeletal runtime, to look at generated skeletons without starting the game.
//   tool_preview_skeleton <skeleton folder> <animation> <out.png> [frames] [tile size] [skin]
// The folder holds <name>.atlas and <name>.json, <name> being the folder's own name.
#include "Platform/Skeleton/Runtime.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace Sk = ZEL::Platform::Skeleton;

namespace {

// Decoded atlas page, four bytes per pixel in RGBA order, rows packed without padding. Sample
// relies on that layout for its indexing.
struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> pixels;
};

// Owns the decoded pages, while each atlas page keeps only a raw pointer to its Image. The pointer
// stays valid as mImages grows, because moving a unique_ptr does not move the Image. The loader
// must outlive every use of those pointers, including the ones Collect copies into Drawn.
class DecodingLoader : public Sk::TextureLoader {
public:
    void load(Sk::AtlasPage& page, const std::string& path) override {
        auto image = std::make_unique<Image>();
        int channels = 0;
        // The final 4 makes stb expand any file to RGBA, so the channel count it reports is not
        // needed afterwards.
        unsigned char* data = stbi_load(path.c_str(), &image->width, &image->height, &channels, 4);
        if (!data) {
            std::fprintf(stderr, "cannot read %s\n", path.c_str());
            return;
        }
        image->pixels.assign(data, data + size_t(image->width) * image->height * 4);
        stbi_image_free(data);
        page.mWidth = image->width;
        page.mHeight = image->height;
        page.setRendererObject(image.get());
        mImages.push_back(std::move(image));
    }
    // Nothing to free here: the images go when mImages is destroyed with the loader.
    void unload(void*) override {}

private:
    std::vector<std::unique_ptr<Image>> mImages;
};

// Position plus texture coordinates. Collect fills x and y in world units, main rebuilds them in
// canvas pixels before calling Triangle; u and v run from 0 to 1 across the atlas page.
struct Vertex {
    float x, y, u, v;
};

// Opaque float target, three values per pixel, top row first. Blend does no bounds check, so
// callers must pass coordinates inside the canvas, as Triangle does by clamping its box.
struct Canvas {
    int width, height;
    std::vector<float> rgb;

    // Expects colour not yet multiplied by alpha. For example, white at alpha 0.25 over 0.86 gives
    // 0.25 + 0.645 = 0.895.
    void Blend(int x, int y, const float c[4]) {
        float* p = &rgb[(size_t(y) * width + x) * 3];
        for (int i = 0; i < 3; ++i)
            p[i] = c[i] * c[3] + p[i] * (1.0f - c[3]);
    }
};

void Sample(const Image& image, float u, float v, float out[4]) {
    float x = u * image.width - 0.5f, y = v * image.height - 0.5f;
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - x0, fy = y - y0;
    float acc[4] = {0, 0, 0, 0};
    for (int dy = 0; dy < 2; ++dy) {
        for (int dx = 0; dx < 2; ++dx) {
            int sx = std::clamp(x0 + dx, 0, image.width - 1), sy = std::clamp(y0 + dy, 0, image.height - 1);
            float w = (dx ? fx : 1 - fx) * (dy ? fy : 1 - fy);
            const unsigned char* p = &image.pixels[(size_t(sy) * image.width + sx) * 4];
            float a = p[3] / 255.0f;
            // Filtered with the alpha applied, as the blending treats see-through texels.
            for (int i = 0; i < 3; ++i)
                acc[i] += p[i] / 255.0f * a * w;
            acc[3] += a * w;
        }
    }
    // Divides the alpha back out, because Blend multiplies by it again. Where all four texels are
    // fully transparent the colour becomes black instead of 0/0.
    for (int i = 0; i < 3; ++i)
        out[i] = acc[3] > 0 ? acc[i] / acc[3] : 0;
    out[3] = acc[3];
}

// Fills a triangle given in canvas pixels by testing each pixel centre in its bounding box. A null
// image gives a flat fill in the given colour.
void Triangle(Canvas& canvas, const Image* image, const Vertex& a, const Vertex& b, const Vertex& c,
              const Sk::Color& color) {
    // Twice the signed area. Dividing the weights by it cancels the sign, so both windings are
    // filled; near-zero triangles are dropped before that division.
    float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (std::fabs(area) < 1e-9f)
        return;
    int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
    int x1 = std::min(canvas.width - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
    int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
    int y1 = std::min(canvas.height - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            // w0, w1 and w2 are the shares of a, b and c at the pixel centre. They sum to 1, and a
            // negative one means the centre lies outside.
            float w0 = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) / area;
            float w1 = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) / area;
            float w2 = 1 - w0 - w1;
            if (w0 < 0 || w1 < 0 || w2 < 0)
                continue;
            float texel[4] = {1, 1, 1, 1};
            if (image)
                Sample(*image, a.u * w0 + b.u * w1 + c.u * w2, a.v * w0 + b.v * w1 + c.v * w2, texel);
            float out[4] = {texel[0] * color.r, texel[1] * color.g, texel[2] * color.b, texel[3] * color.a};
            canvas.Blend(x, y, out);
        }
    }
}

// Every slot's triangles in world space, as the game's renderer makes them.
struct Drawn {
    const Image* image;
    Sk::Color color;
    std::vector<Vertex> vertices; // three per triangle
};

// Must run after updateWorldTransform. The result holds copies of the vertices, so the skeleton
// can be posed again while earlier frames wait to be drawn. Entries follow the draw order, so
// later ones cover earlier ones.
std::vector<Drawn> Collect(Sk::Skeleton& skeleton) {
    std::vector<Drawn> out;
    Sk::SkeletonClipping clipper;
    std::vector<float> world;
    for (Sk::Slot* slot : skeleton.getDrawOrder()) {
        Sk::Attachment* attachment = slot->getAttachment();
        if (!attachment)
            continue;
        const std::vector<float>* uvs = nullptr;
        std::vector<unsigned short> triangles;
        Sk::AtlasRegion* region = nullptr;
        if (auto* r = dynamic_cast<Sk::RegionAttachment*>(attachment)) {
            world.resize(8);
            r->computeWorldVertices(*slot, world.data(), 0, 2);
            uvs = &r->getUVs();
            // The quad's four corners become two triangles sharing the diagonal from 0 to 2.
            triangles = {0, 1, 2, 0, 2, 3};
            region = r->getRegion();
        } else if (auto* m = dynamic_cast<Sk::MeshAttachment*>(attachment)) {
            world.resize(m->getWorldVerticesLength());
            m->computeWorldVertices(*slot, world.data());
            uvs = &m->getUVs();
            triangles = m->getTriangles();
            region = m->getRegion();
        } else if (auto* c = dynamic_cast<Sk::ClippingAttachment*>(attachment)) {
            clipper.clipStart(*slot, c);
            continue;
        }
        if (uvs) {
            Drawn d{region ? static_cast<Image*>(region->mPage->getRendererObject()) : nullptr, slot->getColor(), {}};
            // The final tint is slot colour times attachment colour, channel by channel: 0.5 and
            // 0.5 give 0.25.
            d.color.r *= attachment->getColor().r;
            d.color.g *= attachment->getColor().g;
            d.color.b *= attachment->getColor().b;
            d.color.a *= attachment->getColor().a;
            if (clipper.isClipping()) {
                // Clipping can cut triangles into new shapes, so positions, UVs and indices must
                // all come from the clipper afterwards, not from the attachment.
                clipper.clipTriangles(world.data(), triangles.data(), triangles.size(), uvs->data(), 2);
                const auto& v = clipper.getClippedVertices();
                const auto& uv = clipper.getClippedUVs();
                for (unsigned short i : clipper.getClippedTriangles())
                    d.vertices.push_back({v[2 * i], v[2 * i + 1], uv[2 * i], uv[2 * i + 1]});
            } else {
                // Expands indices into plain vertices; index 3 reads elements 6 and 7 of both
                // arrays.
                for (unsigned short i : triangles)
                    d.vertices.push_back({world[2 * i], world[2 * i + 1], (*uvs)[2 * i], (*uvs)[2 * i + 1]});
            }
            out.push_back(std::move(d));
        }
        clipper.clipEnd(*slot);
    }
    return out;
}

} // namespace

// Works in two passes: pose and collect every frame to learn the common bounds, then draw. Returns
// 2 for missing arguments, 1 when loading, finding the animation or writing fails.
int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <skeleton folder> <animation> <out.png> [frames] [tile size] [skin]\n", argv[0]);
        return 2;
    }
    std::filesystem::path folder = argv[1];
    std::string name = folder.filename().string();
    // A trailing slash leaves the filename empty: "a/hero/" has the parent path "a/hero", which
    // yields "hero".
    if (name.empty())
        name = folder.parent_path().filename().string();
    // atoi gives 0 for text that is not a number, which max then raises to the minimum.
    int frames = argc > 4 ? std::max(1, std::atoi(argv[4])) : 6;
    int tile = argc > 5 ? std::max(16, std::atoi(argv[5])) : 160;

    // Declared before the atlas so that it is destroyed after it.
    DecodingLoader loader;
    Sk::Atlas atlas((folder / (name + ".atlas")).string(), &loader);
    Sk::SkeletonJson reader(&atlas);
    std::unique_ptr<Sk::SkeletonData> data = reader.readSkeletonDataFile((folder / (name + ".json")).string());
    if (!data) {
        std::fprintf(stderr, "%s\n", reader.getError().c_str());
        return 1;
    }
    Sk::Animation* animation = data->findAnimation(argv[2]);
    if (!animation) {
        std::fprintf(stderr, "no animation \"%s\"\n", argv[2]);
        return 1;
    }
    Sk::Skeleton skeleton(data.get());
    if (argc > 6)
        skeleton.setSkin(std::string(argv[6]));
    skeleton.setSlotsToSetupPose();

    std::vector<std::vector<Drawn>> poses;
    // Bounds span all frames, so each tile shares one scale and centre and movement stays visible
    // between tiles.
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (int f = 0; f < frames; ++f) {
        // Includes both ends: 6 frames of a 1 second animation fall at 0, 0.2, 0.4, 0.6, 0.8 and
        // 1. A single frame uses time 0, avoiding division by zero.
        float t = frames > 1 ? animation->getDuration() * f / (frames - 1) : 0.0f;
        // Resetting first keeps values from the previous frame out of anything this animation does
        // not key.
        skeleton.setToSetupPose();
        animation->apply(skeleton, t, false);
        skeleton.updateWorldTransform();
        poses.push_back(Collect(skeleton));
        for (const Drawn& d : poses.back()) {
            for (const Vertex& v : d.vertices) {
                minX = std::min(minX, v.x);
                maxX = std::max(maxX, v.x);
                minY = std::min(minY, v.y);
                maxY = std::max(maxY, v.y);
            }
        }
    }
    // Fits the larger extent into 90% of a tile: 160 pixels and an extent of 288 give 144 / 288 =
    // 0.5. The 1e-3 floor keeps the divisor positive when nothing was collected and the bounds are
    // still inverted.
    float scale = 0.9f * tile / std::max({maxX - minX, maxY - minY, 1e-3f});
    Canvas canvas{tile * frames, tile, std::vector<float>(size_t(tile) * frames * tile * 3, 0.86f)};
    for (int f = 0; f < frames; ++f) {
        // Lowers only the red channel of the tile's left column, giving a tinted separator that
        // the figure may cover.
        for (int y = 0; y < tile; ++y)
            canvas.rgb[(size_t(y) * canvas.width + f * tile) * 3] = 0.5f;
        for (const Drawn& d : poses[f]) {
            std::vector<Vertex> screen;
            for (const Vertex& v : d.vertices) {
                float x = f * tile + tile / 2.0f + (v.x - (minX + maxX) / 2) * scale;
                // World y points up and image rows run down, hence the subtraction.
                float y = tile / 2.0f - (v.y - (minY + maxY) / 2) * scale;
                screen.push_back({x, y, v.u, v.v});
            }
            for (size_t i = 0; i + 2 < screen.size(); i += 3)
                Triangle(canvas, d.image, screen[i], screen[i + 1], screen[i + 2], d.color);
        }
    }
    std::vector<unsigned char> bytes(canvas.rgb.size());
    // Rounds to the nearest byte; the 0.86 background becomes 219.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(std::lround(std::clamp(canvas.rgb[i], 0.0f, 1.0f) * 255));
    if (!stbi_write_png(argv[3], canvas.width, canvas.height, 3, bytes.data(), canvas.width * 3)) {
        std::fprintf(stderr, "cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
