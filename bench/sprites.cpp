// The cost of one frame of the graphics system on a 1280 by 720 window holding 1,000 and 10,000
// sprites of one atlas (the common assets, every region in turn) in one space seen by one
// camera, against a bare loop that only clears and swaps on the same window. The time the
// engine spends issuing the frame (CPU) and the time glFinish then waits for the GPU are counted
// apart; the table printed at the end gives each frame as a multiple of the bare one and what
// one sprite adds to the frame of the same space without sprites.
//
// Needs a display (run under Xvfb); works on a copy of the data tree, since start-up writes files.
#include "Engine/Core/Factory.h"
#include "Engine/Core/Scene.h"
#include "Engine/Core/Space.h"
#include "Engine/Core/TransformComp.h"
#include "Engine/Core/Window.h"
#include "Engine/Graphics/Graphics.h"
#include "Engine/Graphics/TextureAtlas.h"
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
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr const char* kAtlas = "common_assets.atlas";

struct FrameCost {
    double cpu = 0.0;
    double gpu = 0.0;
    double whole = 0.0;
};
// By (sprites, cameras); (0, 0) is the bare loop.
std::map<std::pair<int, int>, FrameCost> gCosts;
bool gReady = false;

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

int64_t QuietProc(uint32_t message, uint64_t wparam, int64_t lparam) {
    return ZEL::Platform::DefWindowProc(message, wparam, lparam);
}

ZEL::json Transform(float x, float y, float z, float w, float h) {
    return {{"_type", "TransformComp"},
            {"Postion", {{"x", x}, {"y", y}, {"z", z}}},
            {"Rotation", 0.0},
            {"Scale", {{"x", w}, {"y", h}}}};
}

ZEL::json Object(const std::string& name, ZEL::json components) {
    return {{"Name", name}, {"Tag", ""}, {"Uid", 4294967295u}, {"Enabled", true},
            {"Components", std::move(components)}, {"Children", nullptr}};
}

ZEL::json CameraObject(const char* name, bool editor, float right) {
    return Object(name, {Transform(0, 0, 20, 1, 1),
                         {{"_type", "Camera"},
                          {"Clear?", right > 0.0f},
                          {"Editor Camera", editor},
                          {"Viewport", {{"x", 0.0}, {"y", 0.0}, {"z", right}, {"w", right > 0.0f ? 1.0 : 0.0}}},
                          {"Viewrect", {{"x", 1280.0}, {"y", 720.0}}}}});
}

// One space of the given number of sprites spread over the view, cycling through the atlas's
// regions and eleven depths, seen by one camera that shows the whole window, or by the three
// cameras of the shipped scenes.
void LoadSprites(int count, bool shippedCameras) {
    ZEL::Scene* scene = ZEL::GetSingleton<ZEL::Scene>();
    scene->RemoveSpaces();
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
    ZEL::json spaces = ZEL::json::array();
    spaces.push_back({{"Name", "Main"},
                      {"Tag", ""},
                      {"Uid", 4294967295u},
                      {"Enabled", true},
                      {"DrawOrder", 10},
                      {"Components", nullptr},
                      {"Children", children}});
    scene->ReadJson({{"name", "Bench"}, {"spaces", spaces}});
    for (ZEL::Space* space : scene->mSpaces)
        space->Update();
    ZEL::Graphics* graphics = ZEL::GetSingleton<ZEL::Graphics>();
    graphics->mFading = false;
    graphics->mGeneralModCol.w = 1.0f;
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

void Record(benchmark::State& state, std::pair<int, int> key, const FrameCost& sum) {
    const double n = static_cast<double>(state.iterations());
    gCosts[key] = {sum.cpu / n, sum.gpu / n, sum.whole / n};
    state.counters["cpu_ms"] = sum.cpu / n * 1e3;
    state.counters["gpu_ms"] = sum.gpu / n * 1e3;
}

void BM_BareClearAndSwap(benchmark::State& state) {
    if (!gReady) {
        state.SkipWithError("no window with an OpenGL 3.3 context");
        return;
    }
    FrameCost sum;
    for (auto _ : state)
        TimedFrame(sum, [] {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glScissor(0, 0, kWidth, kHeight);
            glViewport(0, 0, kWidth, kHeight);
            glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        });
    Record(state, {0, 0}, sum);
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
    if (!gReady) {
        state.SkipWithError("no window with an OpenGL 3.3 context");
        return;
    }
    const int sprites = static_cast<int>(state.range(0));
    const bool shipped = state.range(1) == 3;
    LoadSprites(sprites, shipped);
    ZEL::Graphics* graphics = ZEL::GetSingleton<ZEL::Graphics>();
    FrameCost sum;
    for (auto _ : state)
        TimedFrame(sum, [graphics, shipped] {
            // The switch turns a space's only camera off, as it is the editor camera's place.
            if (shipped)
                graphics->SwitchCameras(false);
            graphics->Render();
            graphics->ClearDebugLines();
        });
    Record(state, {sprites, shipped ? 3 : 1}, sum);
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
        std::filesystem::temp_directory_path() / ("zel-bench-sprites-" + std::to_string(getpid()));
    std::filesystem::create_directories(work);
    std::filesystem::copy(source, work / "data", std::filesystem::copy_options::recursive);
    std::filesystem::current_path(work);
    gReady = StartEngine();

    benchmark::RunSpecifiedBenchmarks();

    const std::pair<int, int> bareKey{0, 0};
    if (gCosts.count(bareKey) && gCosts[bareKey].whole > 0.0) {
        const FrameCost bare = gCosts[bareKey];
        std::printf("\nwhole frame against the bare clear and swap (%.3f ms):\n", bare.whole * 1e3);
        for (auto& [key, cost] : gCosts) {
            if (key == bareKey)
                continue;
            std::printf("  %5d sprites, %s: %.3f ms (cpu %.3f, gpu %.3f) = %.2f x bare", key.first,
                        key.second == 3 ? "shipped cameras" : "one camera     ", cost.whole * 1e3, cost.cpu * 1e3,
                        cost.gpu * 1e3, cost.whole / bare.whole);
            // Against the same space without sprites: what one more sprite adds to the frame.
            auto empty = gCosts.find({0, key.second});
            if (key.first > 0 && empty != gCosts.end())
                std::printf("; %.2f us a sprite", (cost.whole - empty->second.whole) * 1e6 / key.first);
            std::printf("\n");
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
