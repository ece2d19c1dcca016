// The cost of one frame of the graphics system on a 1280 by 720 window holding 1,000 and 10,000
// sprites of one atlas (the common assets, every region in turn) in one space seen by one
// camera, against a bare loop that only clears and swaps on the same window. The time the
// engine spends issuing the frame (CPU) and the time glFinish then waits for the GPU are counted
// apart; the table printed at the end gives each frame as a multiple of the bare one and what
// one sprite adds to the frame of the same space without sprites.
//
// Needs a display (run under Xvfb); works on a copy of the data tree, since start-up writes files.
#include "BenchKit.h"
#include "Engine/Core/Space.h"
#include "Engine/Graphics/TextureAtlas.h"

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

// One space of the given number of sprites spread over the view, cycling through the atlas's
// regions and eleven depths, seen by one camera that shows the whole window, or by the three
// cameras of the shipped scenes.
void LoadSprites(int count, bool shippedCameras) {
    std::vector<std::string> regions;
    if (ZEL::TextureAtlas* atlas = ZEL::GetResource<ZEL::TextureAtlas>(kAtlas)->mData)
        for (const auto& [name, frame] : atlas->mFramesByName)
            regions.push_back(name);
    if (regions.empty())
        regions.push_back("Fase1");

    ZEL::json children = ZEL::json::array();
    // The shipped layout adds the second camera (an empty viewport, yet enabled, so everything is
    // drawn for it once more) and the editor camera, which the camera switch turns off.
    children.push_back(CameraObject("Camera", false, 1.0f));
    if (shippedCameras) {
        children.push_back(CameraObject("Camera 2", false, 0.0f));
        children.push_back(CameraObject("Editor Camera", true, 1.0f));
    }
    for (int i = 0; i < count; ++i) {
        const float x = static_cast<float>((i * 37) % 1240 - 620);
        const float y = static_cast<float>((i * 53) % 680 - 340);
        const float z = static_cast<float>(i % 11 - 5);
        ZEL::json sprite = {{"_type", "Renderable"},
                            {"ModelResource", "Quad.model"},
                            {"ShaderProgramResource", "TextureMap.shader"},
                            {"AtlasResource", {{"Atlas", kAtlas}, {"Region", regions[static_cast<size_t>(i) % regions.size()]}}},
                            {"TextureResource", ""}};
        children.push_back(Object("Sprite", {Transform(x, y, z, 48, 48), sprite}));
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

BENCHMARK(BM_BareClearAndSwap)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SpritesFrame)
    ->ArgsProduct({{0, 1000, 10000}, {1, 3}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void PrintTable() {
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
}

} // namespace

int main(int argc, char** argv) {
    return ZEL::Bench::Main(argc, argv, "sprites", PrintTable);
}
