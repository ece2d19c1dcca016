#pragma once
// What the whole-program tests of the level flow and the screens share: the game started on a
// copy of the data tree (its first scene replaceable), the scene it switched to last, real keys
// through the X server, and the window's pixels over points of the menus' 1280 by 720 world or of
// a level camera's view, whatever size the window has.
#include "Support/ProgramRunner.h"
#include "Support/TestSupport.h"
#include "WindowKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace ZEL::TestKit {

using namespace std::chrono_literals;
using SessionClock = std::chrono::steady_clock;

struct Rgb {
    int r = -1, g = -1, b = -1;
};

inline Rgb SplitRgb(uint32_t pixel) {
    return {static_cast<int>(pixel >> 16 & 0xFF), static_cast<int>(pixel >> 8 & 0xFF), static_cast<int>(pixel & 0xFF)};
}

// The colour as it stands or darkened (by the screen's fade, by a tint): the pixel is the
// colour times some k from 0.2 to 1.
inline bool DarkenedColour(uint32_t pixel, uint32_t colour) {
    const Rgb p = SplitRgb(pixel), c = SplitRgb(colour);
    const double k = static_cast<double>(p.r * c.r + p.g * c.g + p.b * c.b) / (c.r * c.r + c.g * c.g + c.b * c.b);
    if (k < 0.2 || k > 1.1)
        return false;
    const double off = std::abs(p.r - k * c.r) + std::abs(p.g - k * c.g) + std::abs(p.b - k * c.b);
    return off <= 24 * k + 6;
}

// The menus' buttons: blue unselected, orange selected; the cream of their panels.
inline bool SelectedLook(Rgb c) {
    return c.r > 190 && c.b < 110;
}
inline bool UnselectedLook(Rgb c) {
    return c.r >= 0 && c.r < 110 && c.b > 110;
}
inline bool PanelLook(Rgb c) {
    return c.r > 200 && c.g > 185 && c.b > 140 && c.b < 225 && c.r > c.b + 20;
}

// The window's pixels of one moment, rows from the top, each 0xRRGGBB.
struct Shot {
    int width = 0;
    int height = 0;
    std::vector<unsigned> pixels;

    bool Empty() const { return pixels.empty(); }
    uint32_t At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return 0xFFFFFFFFu;
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] & 0xFFFFFF;
    }
    // The pixel over a point of the menus' world (1280 by 720 over the whole window, y up).
    uint32_t World(float x, float y) const {
        return At(static_cast<int>((x + 640.0f) * static_cast<float>(width) / 1280.0f),
                  static_cast<int>((360.0f - y) * static_cast<float>(height) / 720.0f));
    }
    // The pixels over a rectangle of the menus' world, rows from the top.
    std::vector<uint32_t> WorldArea(float left, float top, float right, float bottom) const {
        std::vector<uint32_t> area;
        for (float y = top; y > bottom; y -= 1.0f)
            for (float x = left; x < right; x += 1.0f)
                area.push_back(World(x, y));
        return area;
    }
};

class GameSession : public testing::Test {
protected:
    void SetUp() override {
        if (!HaveDisplay())
            GTEST_SKIP() << "no X display";
        mJsons = mTree.Root() / "data/jsons";
        for (const char* file : {"TarnEngine_tempSave_.json", "Selections.json", "winScreenData.json"})
            std::filesystem::remove(mJsons / file);
    }
    void TearDown() override {
        for (const char* key : mHeld)
            SendKey(key, false);
        if (mProgram && mProgram->Running() && mWindow) {
            CloseGameWindow(mWindow);
            mProgram->WaitForExit(30s);
        }
    }

    // The file the game starts with after the splash screens, in place of the main menu.
    void StartWith(const std::filesystem::path& scene) {
        std::filesystem::copy_file(scene, mJsons / "MainMenu.json", std::filesystem::copy_options::overwrite_existing);
    }
    void Write(const char* file, const std::string& content) {
        std::ofstream(mJsons / file, std::ios::binary | std::ios::trunc) << content;
    }

    // Starts the game and runs the splash screens (the intro skipped with a key) until the scene
    // of that name is loaded.
    void Launch(const std::string& firstScene) {
        std::filesystem::remove(mJsons / "TarnEngine_tempSave_.json");
        mProgram = std::make_unique<ProgramRunner>(mTree.Root());
        ASSERT_TRUE(mProgram->Start());
        mWindow = FindGameWindow(30s, mProgram->Pid());
        ASSERT_NE(mWindow, 0u) << "no window titled Brambleway appeared";
        ASSERT_TRUE(WaitFor(
            [&] {
                if (SceneName() == "Disclaimer_Intro")
                    Tap("Return");
                return SceneName() == firstScene;
            },
            120s))
            << firstScene << " was not reached";
    }

    // The name of the scene switched to last, from the temporary save.
    std::string SceneName() { return WindowKit::SavedSceneName(mJsons / "TarnEngine_tempSave_.json"); }

    bool WaitFor(const std::function<bool()>& condition, std::chrono::seconds limit,
                 std::chrono::milliseconds step = 200ms) {
        const auto deadline = SessionClock::now() + limit;
        while (SessionClock::now() < deadline) {
            if (condition())
                return true;
            if (!mProgram->Running())
                return false;
            std::this_thread::sleep_for(step);
        }
        return condition();
    }

    // The keyboard focus, with the pointer in the window's corner away from every button.
    void Focus() {
        FocusGameWindow(mWindow);
        int x = 0, y = 0;
        if (GameWindowOrigin(mWindow, x, y))
            MovePointer(x + 4, y + 4);
    }
    // A key pressed long enough for a slow frame to see it, then let go.
    void Tap(const char* keysym) {
        Focus();
        SendKey(keysym, true);
        std::this_thread::sleep_for(350ms);
        SendKey(keysym, false);
        std::this_thread::sleep_for(250ms);
    }
    void Hold(const char* keysym) {
        SendKey(keysym, true);
        mHeld.push_back(keysym);
    }
    void Release(const char* keysym) {
        SendKey(keysym, false);
        std::erase(mHeld, keysym);
    }
    // Taps the key until the condition holds, waiting a while after each press.
    bool TapUntil(const char* keysym, const std::function<bool()>& condition, int presses = 6,
                  std::chrono::seconds each = 3s) {
        for (int i = 0; i < presses; ++i) {
            if (condition())
                return true;
            Tap(keysym);
            if (WaitFor(condition, each))
                return true;
        }
        return false;
    }

    Shot Take() {
        Shot shot;
        if (!ReadWindowPixels(mWindow, shot.width, shot.height, shot.pixels))
            shot.pixels.clear();
        return shot;
    }
    Rgb At(float x, float y) {
        const Shot shot = Take();
        return shot.Empty() ? Rgb{} : SplitRgb(shot.World(x, y));
    }
    // Waits until the pixel over the point stops changing: the screen's fade-in is over.
    bool WaitUntilSteady(float x, float y, std::chrono::seconds limit = 40s) {
        const auto deadline = SessionClock::now() + limit;
        uint32_t last = 0xFFFFFFFFu;
        while (SessionClock::now() < deadline && mProgram->Running()) {
            const Shot shot = Take();
            const uint32_t pixel = shot.Empty() ? 0xFFFFFFFFu : shot.World(x, y);
            if (pixel == last && pixel != 0 && pixel != 0xFFFFFFFFu)
                return true;
            last = pixel;
            std::this_thread::sleep_for(800ms);
        }
        return false;
    }

    DataTreeCopy mTree;
    std::filesystem::path mJsons;
    std::unique_ptr<ProgramRunner> mProgram;
    unsigned long mWindow = 0;
    std::vector<const char*> mHeld;
};

} // namespace ZEL::TestKit
