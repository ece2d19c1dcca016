// The cost of one frame of the graphics system on a 1280 by 720 window, for scenes of 1, 4 and
// 8 spaces, each with the three cameras of the shipped scenes, against a bare loop that only
// clears and swaps on the same window. The time the engine spends issuing the frame (CPU) and
// the time glFinish then waits for the GPU are counted apart; the table printed at the end gives
// each scene's whole frame as a multiple of the bare one.
//
// Needs a display (run under Xvfb); works on a copy of the data tree, since start-up writes files.
#include "Engine/Core/Factory.h"
#include "Engine/Core/Scene.h"
#include "Engine/Core/Space.h"
#include "Engine/Core/TransformComp.h"
#include "Engine/Core/Window.h"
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
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

struct FrameCost {
    double cpu = 0.0;
    double gpu = 0.0;
    double whole = 0.0;
};
std::map<int, FrameCost> gCosts;
bool gReady = false;

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

int64_t QuietProc(uint32_t message, uint64_t wparam, int64_t lparam) {
    return ZEL::Platform::DefWindowProc(message, wparam, lparam);
}

ZEL::json CameraObject(const char* name, bool editor, float right) {
    ZEL::json transform = {{"_type", "TransformComp"},
                           {"Postion", {{"x", 0.0}, {"y", 0.0}, {"z", 20.0}}},
                           {"Rotation", 0.0},
                           {"Scale", {{"x", 1.0}, {"y", 1.0}}}};
    ZEL::json camera = {{"_type", "Camera"},
                        {"Clear?", right > 0.0f},
                        {"Editor Camera", editor},
                        {"Viewport", {{"x", 0.0}, {"y", 0.0}, {"z", right}, {"w", right > 0.0f ? 1.0 : 0.0}}},
                        {"Viewrect", {{"x", 1280.0}, {"y", 720.0}}}};
    return {{"Name", name}, {"Tag", ""}, {"Uid", 4294967295u}, {"Enabled", true},
            {"Components", {transform, camera}}, {"Children", nullptr}};
}

// A scene of the given number of spaces laid out as the shipped ones are.
void LoadSpaces(int count) {
    ZEL::Scene* scene = ZEL::GetSingleton<ZEL::Scene>();
    scene->RemoveSpaces();
    ZEL::json spaces = ZEL::json::array();
    for (int i = 0; i < count; ++i) {
        spaces.push_back({{"Name", i == 0 ? "Main" : "Layer " + std::to_string(i)},
                          {"Tag", ""},
                          {"Uid", 4294967295u},
                          {"Enabled", true},
                          {"DrawOrder", 10 + i},
                          {"Components", nullptr},
                          {"Children",
                           {CameraObject("Camera", false, 1.0f), CameraObject("Camera 2", false, 0.0f),
                            CameraObject("Editor Camera", true, 1.0f)}}});
    }
    scene->ReadJson({{"name", "Bench"}, {"spaces", spaces}});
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
    gCosts[0] = {sum.cpu / n, sum.gpu / n, sum.whole / n};
    state.counters["cpu_ms"] = sum.cpu / n * 1e3;
    state.counters["gpu_ms"] = sum.gpu / n * 1e3;
}

void BM_EngineFrame(benchmark::State& state) {
    if (!gReady) {
        state.SkipWithError("no window with an OpenGL 3.3 context");
        return;
    }
    const int spaces = static_cast<int>(state.range(0));
    LoadSpaces(spaces);
    ZEL::Graphics* graphics = ZEL::GetSingleton<ZEL::Graphics>();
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
    gCosts[spaces] = {sum.cpu / n, sum.gpu / n, sum.whole / n};
    state.counters["cpu_ms"] = sum.cpu / n * 1e3;
    state.counters["gpu_ms"] = sum.gpu / n * 1e3;
}

BENCHMARK(BM_BareClearAndSwap)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EngineFrame)->Arg(1)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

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
    const std::filesystem::path work = std::filesystem::temp_directory_path() / ("zel-bench-frame-" + std::to_string(getpid()));
    std::filesystem::create_directories(work);
    std::filesystem::copy(source, work / "data", std::filesystem::copy_options::recursive);
    std::filesystem::current_path(work);
    gReady = StartEngine();

    benchmark::RunSpecifiedBenchmarks();

    if (gCosts.count(0) && gCosts[0].whole > 0.0) {
        const FrameCost bare = gCosts[0];
        std::printf("\nwhole frame against the bare clear and swap (%.3f ms):\n", bare.whole * 1e3);
        for (auto& [spaces, cost] : gCosts) {
            if (spaces == 0)
                continue;
            std::printf("  %d space%s: %.3f ms (cpu %.3f, gpu %.3f) = %.2f x bare\n", spaces, spaces == 1 ? "" : "s",
                        cost.whole * 1e3, cost.cpu * 1e3, cost.gpu * 1e3, cost.whole / bare.whole);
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
