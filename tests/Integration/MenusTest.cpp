// The menus of the whole program, driven by real keys through the X server, on a copy of the data
// tree: what each step shows is read back from the window's pixels and the files the game writes.
#include "Support/ProgramRunner.h"
#include "Support/TestSupport.h"
#include "WindowKit.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <thread>

namespace ZEL {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using WindowKit::Near;

struct Rgb {
    int r, g, b;
};

Rgb Split(uint32_t pixel) {
    return {static_cast<int>(pixel >> 16 & 0xFF), static_cast<int>(pixel >> 8 & 0xFF), static_cast<int>(pixel & 0xFF)};
}

// The menus' buttons: blue unselected, orange selected.
bool SelectedLook(Rgb c) {
    return c.r > 190 && c.b < 110;
}
bool UnselectedLook(Rgb c) {
    return c.r < 110 && c.b > 110;
}
// The cream of the menu panels.
bool PanelLook(Rgb c) {
    return c.r > 200 && c.g > 185 && c.b > 140 && c.b < 225 && c.r > c.b + 20;
}

class MenusTest : public testing::Test {
protected:
    void SetUp() override {
        if (!TestKit::HaveDisplay())
            GTEST_SKIP() << "no X display";
        mJsons = mTree.Root() / "data/jsons";
        for (const char* file : {"TarnEngine_tempSave_.json", "Selections.json", "winScreenData.json"})
            std::filesystem::remove(mJsons / file);
    }
    void TearDown() override {
        if (mProgram && mProgram->Running() && mWindow) {
            TestKit::CloseGameWindow(mWindow);
            mProgram->WaitForExit(30s);
        }
    }

    // Starts the game and waits until the main menu stands still after the splash screens.
    void StartIntoTheMainMenu() {
        mProgram = std::make_unique<TestKit::ProgramRunner>(mTree.Root());
        ASSERT_TRUE(mProgram->Start());
        mWindow = TestKit::FindGameWindow(30s, mProgram->Pid());
        ASSERT_NE(mWindow, 0u) << "no window titled Brambleway appeared";
        // The intro waits for a key; the logo screens leave by themselves.
        ASSERT_TRUE(WaitFor(
            [&] {
                if (SceneName() == "Disclaimer_Intro")
                    Tap("Return");
                return SceneName() == "MainMenu";
            },
            120s));
        ASSERT_TRUE(WaitUntilSteady(-100, 30)) << "the main menu did not appear";
        ASSERT_TRUE(UnselectedLook(At(-100, 30)));
    }

    // The name of the scene switched to last, from the temporary save; every new one is noted.
    std::string SceneName() {
        std::string name = WindowKit::SavedSceneName(mJsons / "TarnEngine_tempSave_.json");
        if (!name.empty() && (mScenes.empty() || mScenes.back() != name))
            mScenes.push_back(name);
        return name;
    }

    nlohmann::json ReadJson(const char* file) {
        return nlohmann::json::parse(TestKit::ReadFile(mJsons / file), nullptr, false);
    }

    bool WaitFor(const std::function<bool()>& condition, std::chrono::seconds limit) {
        const auto deadline = Clock::now() + limit;
        while (Clock::now() < deadline) {
            if (condition())
                return true;
            if (!mProgram->Running())
                return false;
            std::this_thread::sleep_for(200ms);
        }
        return condition();
    }

    // Waits until the pixel over the point stops changing: the screen's fade-in is over.
    bool WaitUntilSteady(int x, int y, std::chrono::seconds limit = 40s) {
        const auto deadline = Clock::now() + limit;
        uint32_t last = 0xFFFFFFFFu;
        while (Clock::now() < deadline && mProgram->Running()) {
            std::vector<uint32_t> pixel = Pixels(x, y, x + 1, y - 1);
            if (!pixel.empty() && pixel.front() == last && pixel.front() != 0)
                return true;
            last = pixel.empty() ? 0xFFFFFFFFu : pixel.front();
            std::this_thread::sleep_for(800ms);
        }
        return false;
    }

    // Focuses the window with the pointer in its top-left corner, away from every button: a
    // pointer resting on a button would hold the keys' navigation.
    void Focus() {
        TestKit::FocusGameWindow(mWindow);
        int x = 0, y = 0;
        if (TestKit::GameWindowOrigin(mWindow, x, y))
            TestKit::MovePointer(x + 4, y + 4);
    }

    // A key pressed long enough for a slow frame to see it, then let go.
    void Tap(const char* keysym) {
        Focus();
        TestKit::SendKey(keysym, true);
        std::this_thread::sleep_for(350ms);
        TestKit::SendKey(keysym, false);
        std::this_thread::sleep_for(250ms);
    }

    // Presses the key until the condition holds, waiting a while for each press to show.
    bool TapUntil(const char* keysym, const std::function<bool()>& condition, int presses = 6,
                  std::chrono::seconds each = 4s) {
        for (int i = 0; i < presses; ++i) {
            if (condition())
                return true;
            Tap(keysym);
            if (WaitFor(condition, each))
                return true;
        }
        return false;
    }

    // The window pixel over a point of the menus' 1280 by 720 world.
    Rgb At(int x, int y) {
        std::vector<uint32_t> pixel = Pixels(x, y, x + 1, y - 1);
        return pixel.empty() ? Rgb{-1, -1, -1} : Split(pixel.front());
    }
    std::vector<uint32_t> Area(int left, int top, int right, int bottom) { return Pixels(left, top, right, bottom); }

    // The window's pixels over a rectangle of that world, rows from the top; empty when the
    // window cannot be read or is not 1280 by 720.
    std::vector<uint32_t> Pixels(int left, int top, int right, int bottom) {
        int width = 0, height = 0;
        std::vector<unsigned> window;
        if (!TestKit::ReadWindowPixels(mWindow, width, height, window) || width != 1280 || height != 720)
            return {};
        std::vector<uint32_t> area;
        for (int y = 360 - top; y < 360 - bottom; ++y)
            for (int x = 640 + left; x < 640 + right; ++x)
                area.push_back(window[static_cast<size_t>(y) * 1280 + static_cast<size_t>(x)] & 0xFFFFFF);
        return area;
    }

    TestKit::DataTreeCopy mTree;
    std::filesystem::path mJsons;
    std::unique_ptr<TestKit::ProgramRunner> mProgram;
    unsigned long mWindow = 0;
    std::vector<std::string> mScenes;
};

TEST_F(MenusTest, TheLanguageStepsInTheSettingsAndIsSavedAtExit) {
    StartIntoTheMainMenu();
    // The title of the main menu, above its buttons.
    const std::vector<uint32_t> title = Area(-220, 160, 220, 80);
    ASSERT_FALSE(title.empty());

    // Nothing selected: the first move selects "Play" and moves down from it to "Tutorial", the
    // next to "Settings".
    ASSERT_TRUE(TapUntil("s", [&] { return SelectedLook(At(-100, -75)); }));
    ASSERT_TRUE(TapUntil("space", [&] { return PanelLook(At(-440, -230)); })) << "the settings did not open";

    // The settings menu's column: sound, graphics, controls, language, back.
    const int column[] = {90, 25, -40, -105, -190};
    auto selectedRow = [&] {
        for (int row = 0; row < 5; ++row)
            if (SelectedLook(At(-545, column[row])))
                return row;
        return -1;
    };
    for (int attempt = 0; attempt < 12 && selectedRow() != 3; ++attempt) {
        Tap(selectedRow() > 3 ? "w" : "s");
        WaitFor([&] { return selectedRow() >= 0; }, 3s);
    }
    ASSERT_EQ(selectedRow(), 3) << "the language button was not reached";
    ASSERT_TRUE(TapUntil("space", [&] { return PanelLook(At(440, -230)); })) << "the language page did not open";
    ASSERT_TRUE(TapUntil("d", [&] { return SelectedLook(At(488, -30)); })) << "\"next language\" was not reached";

    EXPECT_EQ(Area(-220, 160, 220, 80), title) << "nothing but the language may change the title";
    Tap("space");
    EXPECT_TRUE(WaitFor([&] { return Area(-220, 160, 220, 80) != title; }, 10s)) << "the title kept its pixels";

    const std::filesystem::path settings = mJsons / "UserInfo.json";
    std::filesystem::remove(settings);
    TestKit::CloseGameWindow(mWindow);
    EXPECT_EQ(mProgram->WaitForExit(30s), std::optional<int>(0));
    auto saved = nlohmann::json::parse(TestKit::ReadFile(settings), nullptr, false);
    ASSERT_TRUE(saved.is_object());
    EXPECT_EQ(saved["Language"], "Espa\xc3\xb1ol");
}

// The torsos of the first two characters, the mermaid (player 1) and Hansel and Gretel (player 2),
// and the first level's fixed marker.
constexpr uint32_t kMermaid = 0xe85a8a;
constexpr uint32_t kHansel = 0x4f9a3a;
constexpr uint32_t kMarker = 0xff00ff;

// The centre of the pixels of a colour in the first player's half of the window, above the
// floor's grass; x < 0 when there are too few of them.
double FindX(const WindowKit::View& view, uint32_t colour) {
    const WindowKit::Spot spot = view.FindIn(colour, 0, 315);
    return spot.Seen(31) ? spot.x : -1.0;
}

TEST_F(MenusTest, TwoPicksAndAMapLeadToALevelWithItsPauseMenuAndFinishLine) {
    StartIntoTheMainMenu();
    // Nothing selected: the confirm key selects "Play" and runs it at once.
    ASSERT_TRUE(TapUntil("space", [&] { return SceneName() == "CharacterSelect"; }, 4, 10s));
    ASSERT_TRUE(WaitUntilSteady(-510, 145)) << "the character books did not appear";

    auto pick = [&](const char* player) {
        nlohmann::json selections = ReadJson("Selections.json");
        if (!selections.is_object() || !selections.contains(player) || !selections[player].is_object() ||
            !selections[player].contains("Type") || !selections[player]["Type"].is_number_integer())
            return -1;
        return selections[player]["Type"].get<int>();
    };
    // The first player takes the first book; the second the one to its right.
    ASSERT_TRUE(TapUntil("space", [&] { return pick("player1") >= 0; }, 4, 6s));
    for (int attempt = 0; attempt < 6 && pick("player2") != 1; ++attempt) {
        // A lost press is made good: a wrong second pick is replaced by a third.
        Tap(pick("player2") > 1 ? "a" : "d");
        std::this_thread::sleep_for(1500ms);
        const int before = pick("player2");
        Tap("space");
        WaitFor([&] { return pick("player2") != before; }, 6s);
    }
    EXPECT_EQ(pick("player1"), 0);
    EXPECT_EQ(pick("player2"), 1);

    // Down the middle column to "Continue", which leads on now that both have chosen.
    ASSERT_TRUE(TapUntil("s", [&] { return SelectedLook(At(-490, -265)); }, 8, 2s));
    ASSERT_TRUE(TapUntil("space", [&] { return SceneName() == "MapSelect"; }, 4, 10s));
    ASSERT_TRUE(WaitUntilSteady(-360, 60)) << "the story books did not appear";
    // The first book opens its group of levels; then its first level.
    ASSERT_TRUE(TapUntil("space", [&] { return PanelLook(At(-220, -100)); }, 4, 5s)) << "the group did not open";
    ASSERT_TRUE(TapUntil("space", [&] { return SceneName() == "NIVEL_1"; }, 4, 10s));
    ASSERT_TRUE(WaitFor([&] { return Near(Pixels(400, 280, 401, 279).at(0), kMarker, 6); }, 40s))
        << "the level did not appear";
    ASSERT_TRUE(WindowKit::WaitOutCountDown(mWindow)) << "the count-down never ended";

    // Escape shows the pause menu over the level and hides it again.
    EXPECT_FALSE(PanelLook(At(-150, -30)));
    ASSERT_TRUE(TapUntil("Escape", [&] { return PanelLook(At(-150, -30)); }, 4, 5s)) << "no pause menu";
    ASSERT_TRUE(TapUntil("Escape", [&] { return !PanelLook(At(-150, -30)); }, 4, 5s)) << "the pause menu stayed";

    // Holding D runs the first player to the finish line; a hop takes it over the second player,
    // who stands in the way.
    Focus();
    TestKit::SendKey("d", true);
    auto lastHop = Clock::now() - 10s;
    const auto deadline = Clock::now() + 60s;
    while (Clock::now() < deadline && SceneName() != "WinScreen" && mProgram->Running()) {
        std::optional<WindowKit::View> view = WindowKit::Look(mWindow);
        if (view && view->width == 1280) {
            const double mermaid = FindX(*view, kMermaid);
            const double hansel = FindX(*view, kHansel);
            if (mermaid >= 0 && hansel >= 0 && mermaid < hansel && hansel - mermaid < 130 &&
                Clock::now() - lastHop > 1s) {
                TestKit::SendKey("space", true);
                std::this_thread::sleep_for(300ms);
                TestKit::SendKey("space", false);
                lastHop = Clock::now();
            }
        }
        std::this_thread::sleep_for(100ms);
    }
    TestKit::SendKey("d", false);
    ASSERT_EQ(SceneName(), "WinScreen");
    EXPECT_EQ(TestKit::ReadFile(mJsons / "winScreenData.json"), "{\"won\":1}");

    const auto menu = std::find(mScenes.begin(), mScenes.end(), "MainMenu");
    EXPECT_EQ(std::vector<std::string>(menu, mScenes.end()),
              (std::vector<std::string>{"MainMenu", "CharacterSelect", "MapSelect", "NIVEL_1", "WinScreen"}));
    TestKit::CloseGameWindow(mWindow);
    EXPECT_EQ(mProgram->WaitForExit(30s), std::optional<int>(0));
}

} // namespace
} // namespace ZEL
