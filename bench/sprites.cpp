// The cost of one frame of the graphics system on a 1280 by 720 window holding 1,000 and 10,000
// sprites of one atlas (the common assets, every region in turn) in one space seen by one
// camera, against a bare loop that only clears and swaps on the same window, and against the
// fill floor: the same quads with the same texture and blending drawn by one instanced draw of a
// minimal GL program of this file, straight onto the window. The time the engine spends issuing
// the frame (CPU) and the time glFinish then waits for the GPU are counted apart; the table
// printed at the end gives each frame as a multiple of the bare one and what one sprite adds to
// the frame of the same space without sprites; the ratio lines after it are medians over
// repetitions run in a random interleaving.
//
// Needs a display (run under Xvfb); works on a copy of the data tree, since start-up writes files.
#include "BenchKit.h"
#include "Engine/Core/Space.h"
#include "Engine/Graphics/TextureAtlas.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace ZEL::Bench;

constexpr const char* kAtlas = "common_assets.atlas";

// By (sprites, cameras); (0, 0) is the bare loop.
std::map<std::pair<int, int>, FrameCost> gCosts;

// The place of sprite i in the scene: centre, depth and region, as LoadSprites lays them out.
struct SpritePlace {
    float x, y, z;
    size_t region;
};

SpritePlace PlaceOf(int i, size_t regions) {
    return {static_cast<float>((i * 37) % 1240 - 620), static_cast<float>((i * 53) % 680 - 340),
            static_cast<float>(i % 11 - 5), static_cast<size_t>(i) % regions};
}

std::vector<std::string> AtlasRegions() {
    std::vector<std::string> regions;
    if (ZEL::TextureAtlas* atlas = ZEL::GetResource<ZEL::TextureAtlas>(kAtlas)->mData)
        for (const auto& [name, frame] : atlas->mFramesByName)
            regions.push_back(name);
    if (regions.empty())
        regions.push_back("Fase1");
    return regions;
}

// One space of the given number of sprites spread over the view, cycling through the atlas's
// regions and eleven depths, seen by one camera that shows the whole window, or by the three
// cameras of the shipped scenes.
void LoadSprites(int count, bool shippedCameras) {
    const std::vector<std::string> regions = AtlasRegions();
    ZEL::json children = ZEL::json::array();
    // The shipped layout adds the second camera (an empty viewport, yet enabled, so everything is
    // drawn for it once more) and the editor camera, which the camera switch turns off.
    children.push_back(CameraObject("Camera", false, 1.0f));
    if (shippedCameras) {
        children.push_back(CameraObject("Camera 2", false, 0.0f));
        children.push_back(CameraObject("Editor Camera", true, 1.0f));
    }
    for (int i = 0; i < count; ++i) {
        const SpritePlace p = PlaceOf(i, regions.size());
        ZEL::json sprite = {{"_type", "Renderable"},
                            {"ModelResource", "Quad.model"},
                            {"ShaderProgramResource", "TextureMap.shader"},
                            {"AtlasResource", {{"Atlas", kAtlas}, {"Region", regions[p.region]}}},
                            {"TextureResource", ""}};
        children.push_back(Object("Sprite", {Transform(p.x, p.y, p.z, 48, 48), sprite}));
    }
    LoadScene(ZEL::json::array({SpaceObject("Main", 10, children)}));
    for (ZEL::Space* space : ZEL::GetSingleton<ZEL::Scene>()->mSpaces)
        space->Update();
}

void BM_BareClearAndSwap(benchmark::State& state) {
    if (!SkipWithoutWindow(state))
        gCosts[{0, 0}] = TimeFrames(state, ClearWindow);
}

// The share of the window's pixels that the frame left lit: a frame that drew nothing would
// make a fine figure for the wrong reason.
double LitShare() {
    std::vector<unsigned char> pixels(static_cast<size_t>(kWidth) * kHeight * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    size_t lit = 0;
    for (size_t i = 0; i < pixels.size(); i += 4)
        lit += pixels[i] + pixels[i + 1] + pixels[i + 2] > 30;
    return static_cast<double>(lit) / (static_cast<double>(kWidth) * kHeight);
}

// Arguments: the number of sprites; 1 for one camera, 3 for the cameras of the shipped scenes.
void BM_SpritesFrame(benchmark::State& state) {
    if (SkipWithoutWindow(state))
        return;
    const int sprites = static_cast<int>(state.range(0));
    const bool shipped = state.range(1) == 3;
    LoadSprites(sprites, shipped);
    ZEL::Graphics* graphics = ZEL::GetSingleton<ZEL::Graphics>();
    gCosts[{sprites, shipped ? 3 : 1}] = TimeFrames(state, [graphics, shipped] {
        // The switch turns a space's only camera off, as it is the editor camera's place.
        if (shipped)
            graphics->SwitchCameras(false);
        graphics->Render();
        graphics->ClearDebugLines();
    });
    graphics->Render();
    const double lit = LitShare();
    state.counters["lit_share"] = lit;
    if (sprites > 0 && lit < 0.05)
        state.SkipWithError("the frame left the window dark: the sprites were not drawn");
}

// The floor under the sprite frame: the same quads in the order of the engine's table (by depth,
// in scene order among equals), the same atlas texture, the same blending and the same discard of
// clear texels, drawn by one instanced draw of a program of two small shaders onto the window.
class FillFloor {
public:
    bool Build(int count) {
        const char* vertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aPlace;
layout(location = 2) in vec4 aRegion;
out vec2 vUV;
void main() {
    gl_Position = vec4((aPlace.xy + aCorner * aPlace.zw) / vec2(640.0, 360.0), 0.0, 1.0);
    vUV = mix(aRegion.xy, aRegion.zw, aCorner + 0.5);
})";
        const char* fragment = R"(#version 330 core
in vec2 vUV;
uniform sampler2D picture;
out vec4 outColour;
void main() {
    vec4 texel = texture(picture, vUV);
    if (texel.a < 0.004)
        discard;
    outColour = texel;
})";
        mProgram = glCreateProgram();
        for (auto [kind, source] : {std::pair{GL_VERTEX_SHADER, vertex}, std::pair{GL_FRAGMENT_SHADER, fragment}}) {
            const GLuint shader = glCreateShader(kind);
            glShaderSource(shader, 1, &source, nullptr);
            glCompileShader(shader);
            glAttachShader(mProgram, shader);
            glDeleteShader(shader);
        }
        glLinkProgram(mProgram);
        GLint linked = GL_FALSE;
        glGetProgramiv(mProgram, GL_LINK_STATUS, &linked);
        ZEL::TextureAtlas* atlas = ZEL::GetResource<ZEL::TextureAtlas>(kAtlas)->mData;
        if (!linked || !atlas || !atlas->mTexture)
            return false;
        mTexture = atlas->mTexture->mGLTexture;

        const std::vector<std::string> regions = AtlasRegions();
        struct Instance {
            float place[4];
            float region[4];
            float z;
            int order;
        };
        std::vector<Instance> instances;
        for (int i = 0; i < count; ++i) {
            const SpritePlace p = PlaceOf(i, regions.size());
            ZEL::ZEVec2 min, max;
            atlas->GetRegionUV(regions[p.region], min, max);
            instances.push_back({{p.x, p.y, 48.0f, 48.0f}, {min.x, min.y, max.x, max.y}, p.z, i});
        }
        std::stable_sort(instances.begin(), instances.end(), [](const Instance& a, const Instance& b) { return a.z < b.z; });
        std::vector<float> data;
        for (const Instance& instance : instances) {
            data.insert(data.end(), instance.place, instance.place + 4);
            data.insert(data.end(), instance.region, instance.region + 4);
        }
        mCount = count;

        const float corners[12] = {-0.5f, 0.5f, -0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f, 0.5f};
        glGenVertexArrays(1, &mVao);
        glBindVertexArray(mVao);
        glGenBuffers(2, mBuffers);
        glBindBuffer(GL_ARRAY_BUFFER, mBuffers[0]);
        glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        glEnableVertexAttribArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, mBuffers[1]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<const void*>(4 * sizeof(float)));
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        glVertexAttribDivisor(1, 1);
        glVertexAttribDivisor(2, 1);
        glBindVertexArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        return true;
    }
    ~FillFloor() {
        glDeleteBuffers(2, mBuffers);
        glDeleteVertexArrays(1, &mVao);
        glDeleteProgram(mProgram);
    }
    void Draw() const {
        ClearWindow();
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(mProgram);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, mTexture);
        glUniform1i(glGetUniformLocation(mProgram, "picture"), 0);
        glBindVertexArray(mVao);
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, mCount);
        glBindVertexArray(0);
        glUseProgram(0);
        glEnable(GL_DEPTH_TEST);
    }

private:
    GLuint mProgram = 0;
    GLuint mVao = 0;
    GLuint mBuffers[2] = {0, 0};
    GLuint mTexture = 0;
    GLsizei mCount = 0;
};

// Argument: the number of sprites.
void BM_FillFloor(benchmark::State& state) {
    if (SkipWithoutWindow(state))
        return;
    LoadScene(ZEL::json::array());
    FillFloor floor;
    if (!floor.Build(static_cast<int>(state.range(0)))) {
        state.SkipWithError("the floor's program or the atlas is missing");
        return;
    }
    TimeFrames(state, [&floor] { floor.Draw(); });
}

BENCHMARK(BM_BareClearAndSwap)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FillFloor)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SpritesFrame)
    ->ArgsProduct({{0, 1000, 10000}, {1, 3}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void PrintTable(RatioReporter& reporter) {
    PrintAgainstBare(gCosts, {0, 0}, [](std::pair<int, int> key, const FrameCost& cost, const FrameCost& bare) {
        std::printf("  %5d sprites, %s: %.3f ms (cpu %.3f, gpu %.3f) = %.2f x bare", key.first,
                    key.second == 3 ? "shipped cameras" : "one camera     ", cost.whole * 1e3, cost.cpu * 1e3,
                    cost.gpu * 1e3, cost.whole / bare.whole);
        // Against the same space without sprites: what one more sprite adds to the frame.
        auto empty = gCosts.find({0, key.second});
        if (key.first > 0 && empty != gCosts.end())
            std::printf("; %.2f us a sprite", (cost.whole - empty->second.whole) * 1e6 / key.first);
        std::printf("\n");
    });
    std::printf("\n");
    reporter.AddRatio("sprites_10000_vs_fill_floor", "BM_SpritesFrame/10000/1", "BM_FillFloor/10000");
    reporter.AddRatio("sprites_10000_vs_bare", "BM_SpritesFrame/10000/1", "BM_BareClearAndSwap");
    reporter.AddRatio("sprites_10000_shipped_cameras_vs_bare", "BM_SpritesFrame/10000/3", "BM_BareClearAndSwap", false);
    reporter.AddRatio("fill_floor_10000_vs_bare", "BM_FillFloor/10000", "BM_BareClearAndSwap", false);
}

} // namespace

int main(int argc, char** argv) {
    return ZEL::Bench::Main(argc, argv, "sprites", PrintTable);
}
