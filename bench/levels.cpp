// The whole frame of the game in each shipped level (every data/jsons/NIVEL_*.json and
// Tutorial.json, so levels added later are measured too) on a 1280 by 720 window: the program's
// own start-up and frame, both players, every space of the level and its cameras as shipped,
// against a bare loop that only clears and swaps on the same window. Each level is switched to
// from a dark screen as the frame loop switches scenes, and measured once it has faded in and
// its spaces run. Repetitions run in a random interleaving; the last lines give each level's
// median frame against the median bare frame.
//
// Needs a display (run under Xvfb); works on a copy of the data tree, since start-up writes files.
#include "Engine/App/Editor.h"
#include "Engine/App/GameServices.h"
#include "Engine/App/MainEngine.h"
#include "Engine/App/Scene.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/FRC.h"
#include "Engine/Core/MessageDispatcher.h"
#include "Engine/Core/Singleton.h"
#include "Engine/Graphics/FadeMessages.h"
#include "Engine/Graphics/Graphics.h"
#include "Engine/Logic/LogicTypes.h"
#include "Engine/Resources/ResourceManager.h"
#include "Game/GameLogicTypes.h"
#include "Game/UI/MenuServices.h"
#include "Platform/Boxes.h"
#include "Platform/NativeWindow.h"
#include "RatioKit.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kFadeFrameLimit = 400;

bool gReady = false;

// The shipped levels, by file name.
std::vector<std::string> ShippedLevels(const fs::path& jsons) {
    std::vector<std::string> levels;
    for (const fs::directory_entry& entry : fs::directory_iterator(jsons)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() == ".json" && (name.rfind("NIVEL_", 0) == 0 || name == "Tutorial.json"))
            levels.push_back(name);
    }
    std::sort(levels.begin(), levels.end());
    return levels;
}

// The switch the frame loop makes once the screen is dark and the music silent; then frames
// until the fade-in has ended and the level's spaces run.
void EnterLevel(const std::string& file) {
    ZEL::Graphics* graphics = ZEL::GetSingleton<ZEL::Graphics>();
    graphics->mGeneralModCol.w = 0.0f;
    ZEL::Scene* scene = ZEL::GetSingleton<ZEL::Scene>();
    scene->SetNextScene("./data/jsons/" + file, false);
    scene->ChangeScene();
    ZEL::endOfFadingOut screen(1);
    ZEL::Dispatcher()->SendMessage(graphics, &screen);
    ZEL::endOfFadingOut music(2);
    ZEL::Dispatcher()->SendMessage(ZEL::GetSingleton<ZEL::ZELAudioSystem>(), &music);
    ZEL::MainEngine* engine = ZEL::GetSingleton<ZEL::MainEngine>();
    for (int i = 0; i < kFadeFrameLimit && graphics->mFading; ++i)
        engine->Frame();
    engine->Frame();
}

void BM_BareClearAndSwap(benchmark::State& state) {
    if (!gReady) {
        state.SkipWithError("the program did not start on a window with an OpenGL 3.3 context");
        return;
    }
    for (auto _ : state) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glScissor(0, 0, kWidth, kHeight);
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glFinish();
        ZEL::Platform::SwapBuffers();
    }
}

// The main loop's frame (which swaps the buffers itself), waited for as the bare frame is.
void BM_LevelFrame(benchmark::State& state, const std::string& file) {
    if (!gReady) {
        state.SkipWithError("the program did not start on a window with an OpenGL 3.3 context");
        return;
    }
    EnterLevel(file);
    ZEL::MainEngine* engine = ZEL::GetSingleton<ZEL::MainEngine>();
    for (auto _ : state) {
        engine->Frame();
        glFinish();
    }
}

// The game's start-up in a copy of the data tree: the window of the benchmarks' size, no VSync,
// none of the files the game writes while playing.
bool StartGame() {
    ZEL::Platform::SetBoxAnswerer([](const ZEL::Platform::BoxRequest& box) {
        std::fprintf(stderr, "box: %s: %s\n", box.caption.c_str(), box.text.c_str());
        return 5;
    });
    for (const char* file : {"Selections.json", "winScreenData.json", "TarnEngine_tempSave_.json"})
        fs::remove(fs::path("./data/jsons") / file);
    std::ifstream in("./data/jsons/UserInfo.json");
    json settings = json::parse(in, nullptr, false);
    if (!settings.is_object())
        settings = json::object();
    settings["Window"] = {{"Full screen", false}, {"Size", {{"Width", kWidth}, {"Height", kHeight}}}, {"VSync", false}};
    std::ofstream("./data/jsons/UserInfo.json") << settings.dump(4);

    ZEL::InstallGameLogicTypes(&ZEL::RegisterGameLogicTypes);
    ZEL::InstallGameServices(ZEL::GameMenuServices());
    if (!ZEL::GetSingleton<ZEL::MainEngine>()->Initialize())
        return false;
    ZEL::GetSingleton<ZEL::FRC>()->Reset();
    // Frames are measured, not held to 60 a second.
    ZEL::GetSingleton<ZEL::FRC>()->mLimiter = false;
    ZEL::GetSingleton<ZEL::Editor>()->mEditorMode = false;
    ZEL::Platform::SetSwapInterval(0);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::vector<char*> arguments = ZEL::Bench::InterleavedArguments(argc, argv, 8, 0.3);
    int count = static_cast<int>(arguments.size()) - 1;
    benchmark::Initialize(&count, arguments.data());

    const fs::path source = fs::path(ZEL_SOURCE_DIR) / "data";
    const fs::path work = fs::temp_directory_path() / ("zel-bench-levels-" + std::to_string(getpid()));
    fs::create_directories(work);
    fs::copy(source, work / "data", fs::copy_options::recursive);
    fs::current_path(work);
    gReady = StartGame();

    const std::vector<std::string> levels = ShippedLevels("./data/jsons");
    benchmark::RegisterBenchmark("BM_BareClearAndSwap", BM_BareClearAndSwap)->Unit(benchmark::kMillisecond)->UseRealTime();
    for (const std::string& level : levels)
        benchmark::RegisterBenchmark(("BM_LevelFrame_" + level.substr(0, level.size() - 5)).c_str(), BM_LevelFrame, level)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();

    ZEL::Bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nEach level's whole frame against the bare clear and swap:\n");
    for (const std::string& level : levels) {
        const std::string name = level.substr(0, level.size() - 5);
        reporter.AddRatio("level_" + name + "_vs_bare", "BM_LevelFrame_" + name, "BM_BareClearAndSwap");
    }
    reporter.PrintRatios();

    if (gReady) {
        ZEL::GetSingleton<ZEL::ResourceManager>()->Shutdown();
        ZEL::Platform::DestroyMainWindow();
    }
    ZEL::DeleteSingletons();
    fs::current_path(fs::temp_directory_path());
    std::error_code error;
    fs::remove_all(work, error);
    benchmark::Shutdown();
    return 0;
}
