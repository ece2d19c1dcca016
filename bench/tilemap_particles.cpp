// The cost of one frame of a split-screen level on a 1280 by 720 window with a 200 by 50 tile
// map and emitters of 500 live particles each, against a bare loop that only clears and swaps.
// The level's "Main" space has the shipped layout of cameras: two player cameras side by side
// and the editor camera, switched off by the camera switch. The tile map's mask, background
// and tiles and every particle are drawn once per player camera, and each emitter is updated
// once per player camera, as the graphics system does. The table printed at the end gives each
// scene's whole frame as a multiple of the bare one.
//
// Needs a display (run under Xvfb); works on a copy of the data tree, since start-up writes files.
#include "Engine/Core/Factory.h"
#include "Engine/Core/Scene.h"
#include "Engine/Core/Space.h"
#include "Engine/Core/TransformComp.h"
#include "Engine/Core/Window.h"
#include "Engine/Graphics/Components/TileMap.h"
#include "Engine/Graphics/Graphics.h"
#include "Engine/Resources/ResourceManager.h"
#include "Platform/Boxes.h"
#include "Platform/NativeWindow.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using ZEL::json;
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kRows = 50;
constexpr int kCols = 200;

struct FrameCost {
    double cpu = 0.0;
    double gpu = 0.0;
    double whole = 0.0;
};
// By scene label; "" is the bare loop.
std::map<std::string, FrameCost> gCosts;
bool gReady = false;

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

int64_t QuietProc(uint32_t message, uint64_t wparam, int64_t lparam) {
    return ZEL::Platform::DefWindowProc(message, wparam, lparam);
}

json Vec2(double x, double y) {
    return {{"x", x}, {"y", y}};
}

json Transform(double x, double y, double z) {
    return {{"_type", "TransformComp"},
            {"Postion", {{"x", x}, {"y", y}, {"z", z}}},
            {"Rotation", 0.0},
            {"Scale", Vec2(1.0, 1.0)}};
}

json Object(const char* name, json components) {
    return {{"Name", name}, {"Tag", ""}, {"Uid", 4294967295u}, {"Enabled", true},
            {"Components", std::move(components)}, {"Children", nullptr}};
}

// A player camera sees 40 by 45 units of its half of the window.
json CameraObject(const char* name, bool editor, double x0, double x1, double worldX) {
    json camera = {{"_type", "Camera"},
                   {"Clear?", true},
                   {"Editor Camera", editor},
                   {"Viewport", {{"x", x0}, {"y", 0.0}, {"z", x1}, {"w", 1.0}}},
                   {"Viewrect", Vec2(40.0, 45.0)}};
    return Object(name, {Transform(worldX, 30.0, 20.0), camera});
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
    ZEL::Scene* scene = ZEL::GetSingleton<ZEL::Scene>();
    scene->RemoveSpaces();
    json children = {CameraObject("Camera", false, 0.0, 0.5, 40.0), CameraObject("Camera 2", false, 0.5, 1.0, 120.0),
                     CameraObject("Editor Camera", true, 0.0, 1.0, 0.0)};
    if (tileMap)
        children.push_back(Object("Tiles", {Transform(0.0, 0.0, 0.0), TileMapComponent()}));
    // One emitter in each player's view, then more side by side.
    for (int i = 0; i < emitters; ++i)
        children.push_back(Object("Emitter", {Transform(40.0 + 80.0 * (i % 2) + 4.0 * (i / 2), 25.0, 1.0), EmitterComponent()}));
    json space = {{"Name", "Main"},      {"Tag", ""},          {"Uid", 4294967295u}, {"Enabled", true},
                  {"DrawOrder", 10},     {"Components", nullptr}, {"Children", children}};
    scene->ReadJson({{"name", "Bench"}, {"spaces", json::array({space})}});
    ZEL::Graphics* graphics = ZEL::GetSingleton<ZEL::Graphics>();
    graphics->mFading = false;
    graphics->mGeneralModCol.w = 1.0f;
}

void BM_BareClearAndSwap(benchmark::State& state) {
    if (!gReady) {
        state.SkipWithError("no window with an OpenGL 3.3 context");
        return;
    }
    FrameCost sum;
    for (auto _ : state) {
        auto start = Clock::now();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glScissor(0, 0, kWidth, kHeight);
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        auto issued = Clock::now();
        glFinish();
        auto finished = Clock::now();
        ZEL::Platform::SwapBuffers();
        auto swapped = Clock::now();
        sum.cpu += Seconds(start, issued);
        sum.gpu += Seconds(issued, finished);
        sum.whole += Seconds(start, swapped);
    }
    const double n = static_cast<double>(state.iterations());
    gCosts[""] = {sum.cpu / n, sum.gpu / n, sum.whole / n};
    state.counters["cpu_ms"] = sum.cpu / n * 1e3;
    state.counters["gpu_ms"] = sum.gpu / n * 1e3;
}

// Arguments: with the tile map (0 or 1), emitters of 500 live particles.
void BM_LevelFrame(benchmark::State& state) {
    if (!gReady) {
        state.SkipWithError("no window with an OpenGL 3.3 context");
        return;
    }
    const bool tileMap = state.range(0) != 0;
    const int emitters = static_cast<int>(state.range(1));
    LoadLevel(tileMap, emitters);
    ZEL::Graphics* graphics = ZEL::GetSingleton<ZEL::Graphics>();
    // The emitters fill up on their first update; the frames measured all hold 500 each.
    graphics->SwitchCameras(false);
    graphics->Render();
    graphics->ClearDebugLines();
    FrameCost sum;
    for (auto _ : state) {
        auto start = Clock::now();
        graphics->SwitchCameras(false);
        graphics->Render();
        graphics->ClearDebugLines();
        auto issued = Clock::now();
        glFinish();
        auto finished = Clock::now();
        ZEL::Platform::SwapBuffers();
        auto swapped = Clock::now();
        sum.cpu += Seconds(start, issued);
        sum.gpu += Seconds(issued, finished);
        sum.whole += Seconds(start, swapped);
    }
    const double n = static_cast<double>(state.iterations());
    gCosts[Label(tileMap, emitters)] = {sum.cpu / n, sum.gpu / n, sum.whole / n};
    state.counters["cpu_ms"] = sum.cpu / n * 1e3;
    state.counters["gpu_ms"] = sum.gpu / n * 1e3;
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

// The engine's start-up steps that drawing needs, on a copy of the data tree.
bool StartEngine() {
    ZEL::Platform::SetBoxAnswerer([](const ZEL::Platform::BoxRequest& box) {
        std::fprintf(stderr, "box: %s: %s\n", box.caption.c_str(), box.text.c_str());
        return 1;
    });
    if (!ZEL::Platform::RegisterWindowClass("ZEL Bench", &QuietProc) ||
        !ZEL::Platform::CreateMainWindow("Brambleway", 0x00CF0000u, 10, 10, kWidth, kHeight))
        return false;
    ZEL::Platform::ShowMainWindow();
    ZEL::Window* window = ZEL::GetSingleton<ZEL::Window>();
    window->mClientWidth = kWidth;
    window->mClientHeight = kHeight;
    ZEL::ResourceManager* manager = ZEL::GetSingleton<ZEL::ResourceManager>();
    manager->Initialize();
    if (!ZEL::GetSingleton<ZEL::Graphics>()->Initialize())
        return false;
    manager->LoadFolder("./data/");
    ZEL::GetSingleton<ZEL::Factory>()->Register<ZEL::TransformComp>();
    ZEL::Platform::SetSwapInterval(0);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    benchmark::Initialize(&argc, argv);
    const std::filesystem::path source = std::filesystem::path(ZEL_SOURCE_DIR) / "data";
    const std::filesystem::path work =
        std::filesystem::temp_directory_path() / ("zel-bench-tilemap-" + std::to_string(getpid()));
    std::filesystem::create_directories(work);
    std::filesystem::copy(source, work / "data", std::filesystem::copy_options::recursive);
    std::filesystem::current_path(work);
    gReady = StartEngine();

    benchmark::RunSpecifiedBenchmarks();

    if (gCosts.count("") && gCosts[""].whole > 0.0) {
        const FrameCost bare = gCosts[""];
        std::printf("\nwhole frame against the bare clear and swap (%.3f ms):\n", bare.whole * 1e3);
        for (auto& [label, cost] : gCosts) {
            if (label.empty())
                continue;
            std::printf("  %-26s %.3f ms (cpu %.3f, gpu %.3f) = %.2f x bare\n", (label + ":").c_str(), cost.whole * 1e3,
                        cost.cpu * 1e3, cost.gpu * 1e3, cost.whole / bare.whole);
        }
    }
    ZEL::GetSingleton<ZEL::Scene>()->RemoveSpaces();
    ZEL::GetSingleton<ZEL::ResourceManager>()->Shutdown();
    ZEL::DeleteSingletons();
    ZEL::Platform::DestroyMainWindow();
    std::error_code error;
    std::filesystem::remove_all(work, error);
    benchmark::Shutdown();
    return 0;
}
