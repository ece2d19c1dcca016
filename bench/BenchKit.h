// What the graphics benchmarks share: the engine started on a 1280 by 720 window over a copy of
// the data tree, frames timed in their parts (issuing on the CPU, the GPU's wait in glFinish, the
// swap), the bare clear-and-swap frame they are measured against, and the objects of their scenes.
#pragma once

#include "Engine/App/Scene.h"
#include "Engine/Core/Factory.h"
#include "Engine/Core/TransformComp.h"
#include "Engine/Core/Window.h"
#include "Engine/Graphics/Graphics.h"
#include "Engine/Resources/ResourceManager.h"
#include "Platform/Boxes.h"
#include "Platform/NativeWindow.h"
#include "RatioKit.h"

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
#include <utility>
#include <vector>

namespace ZEL::Bench {

using Clock = std::chrono::steady_clock;
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// Seconds of one frame, or their mean over a benchmark's frames.
struct FrameCost {
    double cpu = 0.0;
    double gpu = 0.0;
    double whole = 0.0;
};

// Set by StartEngine once the window has an OpenGL 3.3 context.
inline bool gReady = false;

inline double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

inline int64_t QuietProc(uint32_t message, uint64_t wparam, int64_t lparam) {
    return ZEL::Platform::DefWindowProc(message, wparam, lparam);
}

// Marks the benchmark failed when there is no window to draw on; returns whether it did.
inline bool SkipWithoutWindow(benchmark::State& state) {
    if (!gReady)
        state.SkipWithError("no window with an OpenGL 3.3 context");
    return !gReady;
}

// One frame as the main loop runs it, its parts timed into the sum.
template <class Issue>
void TimedFrame(FrameCost& sum, Issue issue) {
    auto start = Clock::now();
    issue();
    auto issued = Clock::now();
    glFinish();
    auto finished = Clock::now();
    ZEL::Platform::SwapBuffers();
    auto swapped = Clock::now();
    sum.cpu += Seconds(start, issued);
    sum.gpu += Seconds(issued, finished);
    sum.whole += Seconds(start, swapped);
}

// A timed frame for each iteration of the benchmark; returns their mean, also shown as the
// counters cpu_ms and gpu_ms.
template <class Issue>
FrameCost TimeFrames(benchmark::State& state, Issue issue) {
    FrameCost sum;
    for (auto _ : state)
        TimedFrame(sum, issue);
    const double n = static_cast<double>(state.iterations());
    state.counters["cpu_ms"] = sum.cpu / n * 1e3;
    state.counters["gpu_ms"] = sum.gpu / n * 1e3;
    return {sum.cpu / n, sum.gpu / n, sum.whole / n};
}

// All the bare frame issues: the window cleared to black.
inline void ClearWindow() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glScissor(0, 0, kWidth, kHeight);
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// The graphics system's part of a frame of the main loop.
inline void EngineFrame(ZEL::Graphics* graphics) {
    graphics->SwitchCameras(false);
    graphics->Render();
    graphics->ClearDebugLines();
}

inline json Vec2(double x, double y) {
    return {{"x", x}, {"y", y}};
}

inline json Transform(double x, double y, double z, double width = 1.0, double height = 1.0) {
    return {{"_type", "TransformComp"},
            {"Postion", {{"x", x}, {"y", y}, {"z", z}}},
            {"Rotation", 0.0},
            {"Scale", Vec2(width, height)}};
}

inline json Object(const std::string& name, json components) {
    return {{"Name", name}, {"Tag", ""}, {"Uid", 4294967295u}, {"Enabled", true},
            {"Components", std::move(components)}, {"Children", nullptr}};
}

// The viewport's corners are shares of the window; the view is in world units.
inline json Camera(bool clear, bool editor, double x0, double y0, double x1, double y1, json view) {
    return {{"_type", "Camera"},
            {"Clear?", clear},
            {"Editor Camera", editor},
            {"Viewport", {{"x", x0}, {"y", y0}, {"z", x1}, {"w", y1}}},
            {"Viewrect", std::move(view)}};
}

// A camera of the shipped scenes, seeing the whole window at one unit a pixel. A right edge of 0
// gives the empty viewport of their second camera, which clears nothing yet still draws.
inline json CameraObject(const char* name, bool editor, float right) {
    return Object(name, {Transform(0.0, 0.0, 20.0),
                         Camera(right > 0.0f, editor, 0.0, 0.0, right, right > 0.0f ? 1.0 : 0.0, Vec2(kWidth, kHeight))});
}

inline json SpaceObject(const std::string& name, int drawOrder, json children) {
    json space = Object(name, nullptr);
    space["DrawOrder"] = drawOrder;
    space["Children"] = std::move(children);
    return space;
}

// Replaces the scene by the given spaces, shown at full light at once instead of fading in.
inline void LoadScene(json spaces) {
    ZEL::Scene* scene = ZEL::GetSingleton<ZEL::Scene>();
    scene->RemoveSpaces();
    scene->ReadJson({{"name", "Bench"}, {"spaces", std::move(spaces)}});
    ZEL::Graphics* graphics = ZEL::GetSingleton<ZEL::Graphics>();
    graphics->mFading = false;
    graphics->mGeneralModCol.w = 1.0f;
}

// The engine's start-up steps that drawing needs, in the current folder's data tree.
inline bool StartEngine() {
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

// The whole of a graphics benchmark's main. The engine works on a copy of the data tree in a
// temporary folder named for the benchmark, since start-up writes files; the repetitions run in
// a random interleaving; report runs after the benchmarks with their times, while the engine is
// still up, and the goals' ratio lines come last.
template <class Report>
int Main(int argc, char** argv, const char* name, Report report) {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    std::vector<char*> arguments = InterleavedArguments(argc, argv, 8, 0.3);
    int count = static_cast<int>(arguments.size()) - 1;
    benchmark::Initialize(&count, arguments.data());
    const std::filesystem::path source = std::filesystem::path(ZEL_SOURCE_DIR) / "data";
    const std::filesystem::path work =
        std::filesystem::temp_directory_path() / ("zel-bench-" + std::string(name) + "-" + std::to_string(getpid()));
    std::filesystem::create_directories(work);
    std::filesystem::copy(source, work / "data", std::filesystem::copy_options::recursive);
    std::filesystem::current_path(work);
    gReady = StartEngine();

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    report(reporter);
    reporter.PrintRatios();
    ZEL::GetSingleton<ZEL::Scene>()->RemoveSpaces();
    ZEL::GetSingleton<ZEL::ResourceManager>()->Shutdown();
    ZEL::DeleteSingletons();
    ZEL::Platform::DestroyMainWindow();
    std::error_code error;
    std::filesystem::remove_all(work, error);
    benchmark::Shutdown();
    return 0;
}

// The table of frames against the bare one, printed only once the bare frame has been measured;
// row prints the line of one other entry.
template <class Key, class Row>
void PrintAgainstBare(const std::map<Key, FrameCost>& costs, const Key& bareKey, Row row) {
    auto found = costs.find(bareKey);
    if (found == costs.end() || !(found->second.whole > 0.0))
        return;
    const FrameCost bare = found->second;
    std::printf("\nwhole frame against the bare clear and swap (%.3f ms):\n", bare.whole * 1e3);
    for (const auto& [key, cost] : costs)
        if (!(key == bareKey))
            row(key, cost, bare);
}

} // namespace ZEL::Bench
