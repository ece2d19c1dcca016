// The cost of one frame of a split-screen level on a 1280 by 720 window with a 200 by 50 tile
// map and emitters of 500 live particles each, against a bare loop that only clears and swaps.
// The level's "Main" space has the shipped layout of cameras: two player cameras side by side
// and the editor camera, switched off by the camera switch. The tile map's mask, background
// and tiles and every particle are drawn once per player camera, and each emitter is updated
// once per player camera, as the graphics system does. The table printed at the end gives each
// scene's whole frame as a multiple of the bare one.
//
// Needs a display (run under Xvfb); works on a copy of the data tree, since start-up writes files.
#include "BenchKit.h"
#include "Engine/Graphics/Components/TileMap.h"

#include <cstdio>
#include <map>
#include <string>

namespace {

using namespace ZEL::Bench;
using ZEL::json;
constexpr int kRows = 50;
constexpr int kCols = 200;

// By scene label; "" is the bare loop.
std::map<std::string, FrameCost> gCosts;

// A player camera sees 40 by 45 units of its half of the window.
json SplitCamera(const char* name, bool editor, double x0, double x1, double worldX) {
    return Object(name, {Transform(worldX, 30.0, 20.0), Camera(true, editor, x0, 0.0, x1, 1.0, Vec2(40.0, 45.0))});
}

// Ground six rows deep, the sky behind three bands of six-cell platforms, open air above.
json TileMapComponent() {
    json grid = json::array();
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            int32_t cell = ZEL::kEmptyCell;
            const bool platform = (r == 10 || r == 18 || r == 26) && (c + r) % 15 < 6;
            if (r < 6 || platform)
                cell = (r + c) % 4;
            else if (r < 36)
                cell = ZEL::kBackgroundCell;
            grid.push_back({{"id", static_cast<uint32_t>(cell)}});
        }
    }
    const char* regions[] = {"Fase1", "Fase2", "background_asset_powerup_blue", "background_asset_powerup_yellow"};
    json palette = {{"mIDs", 1}, {"mSize", 4}};
    for (int id = 0; id < 4; ++id)
        palette[std::to_string(id)] = {{"AtlasResource", {{"Region", regions[id]}, {"Atlas", "common_assets.atlas"}}}};
    return {{"_type", "TileMap"},
            {"mRows", kRows},
            {"mCols", kCols},
            {"Cell size", Vec2(2.0, 2.0)},
            {"offset", Vec2(0.0, 0.0)},
            {"Background Color", {{"r", 0.8}, {"g", 0.9}, {"b", 1.0}}},
            {"mGrid", grid},
            {"Tile Palete", palette}};
}

json Range(double startMin, double startMax, double endMin, double endMax) {
    return {{"start_val", {{"min_val", startMin}, {"max_val", startMax}}},
            {"end_val", {{"min_val", endMin}, {"max_val", endMax}}}};
}

json Range2(double startMin, double startMax, double endMin, double endMax) {
    return {{"start_val", {{"min_val", Vec2(startMin, startMin)}, {"max_val", Vec2(startMax, startMax)}}},
            {"end_val", {{"min_val", Vec2(endMin, endMin)}, {"max_val", Vec2(endMax, endMax)}}}};
}

// Keeps 500 particles alive: every update refills what died, lives of 1 to 3 seconds.
json EmitterComponent() {
    return {{"_type", "ParticleEmitter"},
            {"mParticleCount", 500},
            {"mMaxActiveCount", -1},
            {"mEmitRate", -1},
            {"mLifeTimeRange", {{"start", 1.0}, {"end", 3.0}}},
            {"color", {{"r", 1.0}, {"g", 1.0}, {"b", 1.0}, {"a", 1.0}}},
            {"mbUsePhysics", true},
            {"mbAnimateProperties", true},
            {"mbAnimatePhxProperties", true},
            {"mbLockedRotation", true},
            {"mVelRange", Range2(-4.0, 4.0, -1.0, 1.0)},
            {"mScaleRange", Range2(0.2, 0.6, 1.0, 1.5)},
            {"mAngVelRange", Range(0.0, 0.0, 0.0, 0.0)},
            {"mDragRange", Range(1.0, 1.0, 0.5, 0.5)},
            {"mAngDragRange", Range(0.0, 0.0, 0.0, 0.0)},
            {"mRotRange", Range(0.0, 0.0, 0.0, 0.0)},
            {"mParticleTexture", ""}};
}

std::string Label(bool tileMap, int emitters) {
    return std::string(tileMap ? "tile map" : "no tile map") + ", " + std::to_string(emitters) + " emitter" +
           (emitters == 1 ? "" : "s");
}

void LoadLevel(bool tileMap, int emitters) {
    json children = {SplitCamera("Camera", false, 0.0, 0.5, 40.0), SplitCamera("Camera 2", false, 0.5, 1.0, 120.0),
                     SplitCamera("Editor Camera", true, 0.0, 1.0, 0.0)};
    if (tileMap)
        children.push_back(Object("Tiles", {Transform(0.0, 0.0, 0.0), TileMapComponent()}));
    // One emitter in each player's view, then more side by side.
    for (int i = 0; i < emitters; ++i)
        children.push_back(Object("Emitter", {Transform(40.0 + 80.0 * (i % 2) + 4.0 * (i / 2), 25.0, 1.0), EmitterComponent()}));
    LoadScene(json::array({SpaceObject("Main", 10, children)}));
}

void BM_BareClearAndSwap(benchmark::State& state) {
    if (!SkipWithoutWindow(state))
        gCosts[""] = TimeFrames(state, ClearWindow);
}

// Arguments: with the tile map (0 or 1), emitters of 500 live particles.
void BM_LevelFrame(benchmark::State& state) {
    if (SkipWithoutWindow(state))
        return;
    const bool tileMap = state.range(0) != 0;
    const int emitters = static_cast<int>(state.range(1));
    LoadLevel(tileMap, emitters);
    ZEL::Graphics* graphics = ZEL::GetSingleton<ZEL::Graphics>();
    // The emitters fill up on their first update; the frames measured all hold 500 each.
    EngineFrame(graphics);
    gCosts[Label(tileMap, emitters)] = TimeFrames(state, [graphics] { EngineFrame(graphics); });
    state.SetLabel(Label(tileMap, emitters));
}

BENCHMARK(BM_BareClearAndSwap)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LevelFrame)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({1, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void PrintTable(RatioReporter& reporter) {
    PrintAgainstBare(gCosts, std::string(), [](const std::string& label, const FrameCost& cost, const FrameCost& bare) {
        std::printf("  %-26s %.3f ms (cpu %.3f, gpu %.3f) = %.2f x bare\n", (label + ":").c_str(), cost.whole * 1e3,
                    cost.cpu * 1e3, cost.gpu * 1e3, cost.whole / bare.whole);
    });
    std::printf("\n");
    reporter.AddRatio("tilemap_2_emitters_vs_bare", "BM_LevelFrame/1/2", "BM_BareClearAndSwap", false);
}

} // namespace

int main(int argc, char** argv) {
    return ZEL::Bench::Main(argc, argv, "tilemap", PrintTable);
}
