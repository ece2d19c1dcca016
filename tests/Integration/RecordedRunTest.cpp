// Two people play the whole game from the splash screens to the win screen and back, with the
// engine running in this process as the program starts it, on a copy of the data tree that has
// never been played: player 1 holds a pad (a virtual one in slot 0), player 2 the keyboard, its
// keys sent through the X server. Every scene switched to is written down from the temporary save
// and looked at through the X server.
#include "Engine/App/MainEngine.h"
#include "Support/ProgramRunner.h"
#include "Support/TestSupport.h"
#include "Support/VirtualPad.h"
#include "WindowKit.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace ZEL {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using WindowKit::Near;
using WindowKit::View;

// The torsos of the mermaid (player 1) and the wolf (player 2).
constexpr unsigned kMermaid = 0xe85a8a;
constexpr unsigned kWolf = 0x5a5f6a;

// Points of the main menu's credits and "Close game" buttons clear of their labels.
const std::pair<float, float> kCredits = {420.0f, -315.0f};
const std::pair<float, float> kClose = {-100.0f, -150.0f};

// The pixel over a point of the menus' 1280 by 720 world, whatever the window's size.
unsigned WorldPixel(const View& view, float x, float y) {
    const int px = static_cast<int>((x + 640.0f) * static_cast<float>(view.width) / 1280.0f);
    const int py = static_cast<int>((360.0f - y) * static_cast<float>(view.height) / 720.0f);
    if (px < 0 || py < 0 || px >= view.width || py >= view.height)
        return 0xFFFFFFFFu;
    return view.pixels[static_cast<size_t>(py) * static_cast<size_t>(view.width) + static_cast<size_t>(px)] & 0xFFFFFF;
}

// How many pixels of the colour lie in a rectangle of the menus' world.
int CountIn(const View& view, unsigned colour, float left, float top, float right, float bottom) {
    int count = 0;
    for (float y = top; y > bottom; y -= 2.0f)
        for (float x = left; x < right; x += 2.0f)
            count += Near(WorldPixel(view, x, y), colour, 24);
    return count;
}

// Where the colour shows in player 1's half of a level, from the floor to a unit and a half above
// it (the count-down's digits stand higher), between the two window columns: its pixel count and
// their centre.
WindowKit::Spot Feet(const View& view, unsigned colour, double left = 0, double right = 1e9) {
    return view.FindIn(colour, view.height * 170 / 720, view.height * 330 / 720, static_cast<int>(left),
                       static_cast<int>(std::min(right, 1e9)));
}

// The menus' panels are cream.
bool PanelLook(unsigned pixel) {
    const int r = static_cast<int>(pixel >> 16 & 0xFF), g = static_cast<int>(pixel >> 8 & 0xFF), b = static_cast<int>(pixel & 0xFF);
    return r > 200 && g > 185 && b > 140 && b < 225 && r > b + 20;
}

// The mean of every channel of every pixel, 0 to 255: it rises while a scene fades in.
double Brightness(const View& view) {
    double sum = 0;
    for (unsigned pixel : view.pixels)
        sum += (pixel >> 16 & 0xFF) + (pixel >> 8 & 0xFF) + (pixel & 0xFF);
    return view.pixels.empty() ? 0 : sum / (3.0 * static_cast<double>(view.pixels.size()));
}

size_t Colours(const View& view) {
    std::set<unsigned> seen;
    for (unsigned pixel : view.pixels)
        if (seen.insert(pixel & 0xFFFFFF).second && seen.size() >= 64)
            break;
    return seen.size();
}

// What the driver saw and did, and the first thing that went wrong.
struct Record {
    std::mutex mLock;
    std::vector<std::string> mScenes;
    std::vector<std::string> mProblems;
    std::vector<std::string> mLooks;

    void Problem(const std::string& what) {
        std::lock_guard<std::mutex> hold(mLock);
        mProblems.push_back(what);
    }
};

class RecordedRunTest : public testing::Test {
protected:
    void SetUp() override {
        if (!TestKit::HaveDisplay())
            GTEST_SKIP() << "no X display";
        mJsons = mTree.Root() / "data/jsons";
        // A tree never played: the game runs without the two files that play writes.
        for (const char* file : {"Selections.json", "winScreenData.json", "TarnEngine_tempSave_.json"})
            std::filesystem::remove(mJsons / file);
        // This copy's own lock, whatever else runs the game on this machine.
        mRuntime = mTree.Root() / "runtime";
        std::filesystem::create_directories(mRuntime);
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        mOldRuntime = runtime ? std::optional<std::string>(runtime) : std::nullopt;
        setenv("XDG_RUNTIME_DIR", mRuntime.c_str(), 1);
    }
    void TearDown() override {
        if (mOldRuntime)
            setenv("XDG_RUNTIME_DIR", mOldRuntime->c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
    }

    std::string SceneName() const { return WindowKit::SavedSceneName(mJsons / "TarnEngine_tempSave_.json"); }

    // The driver, on its own thread while the engine runs on the test's.
    void Drive();

    // Waits until the scene of that name is the one switched to last, writing down every switch.
    // Presses until the scene of that name has come. The temporary save names a scene only once it
    // has loaded, and a press sent while it loads lands in it, so a press is sent again only when
    // the one before has had ten seconds to take effect: the repeat is for a press that went unseen.
    bool PressUntilScene(const std::function<void()>& press, const std::string& name, std::chrono::seconds limit) {
        const auto deadline = Clock::now() + limit;
        auto arrived = [&] {
            std::lock_guard<std::mutex> hold(mRecord.mLock);
            return !mRecord.mScenes.empty() && mRecord.mScenes.back() == name;
        };
        while (!arrived() && Clock::now() < deadline && !mEnded) {
            press();
            const auto wait = std::min(deadline, Clock::now() + 10s);
            while (Clock::now() < wait && !mEnded && !arrived())
                std::this_thread::sleep_for(50ms);
        }
        return arrived();
    }
    bool WaitForScene(const std::string& name, std::chrono::seconds limit) {
        const auto deadline = Clock::now() + limit;
        while (Clock::now() < deadline && !mEnded) {
            {
                std::lock_guard<std::mutex> hold(mRecord.mLock);
                if (!mRecord.mScenes.empty() && mRecord.mScenes.back() == name)
                    return true;
            }
            std::this_thread::sleep_for(50ms);
        }
        mRecord.Problem("the scene " + name + " never came; last " + SceneName());
        return false;
    }
    void Note(const std::string& name) {
        std::lock_guard<std::mutex> hold(mRecord.mLock);
        if (!name.empty() && (mRecord.mScenes.empty() || mRecord.mScenes.back() != name))
            mRecord.mScenes.push_back(name);
    }

    std::optional<View> Look() const { return WindowKit::Look(mWindow); }

    // Waits until the scene has faded in (two looks half a second apart are as bright, and show at
    // least 16 colours; some scenes never stand still) and looks other than the previous scene,
    // then keeps that look. A window that still shows the previous scene, pixel for pixel, has not
    // drawn the new one yet: on a loaded machine the first frames of a scene can come late.
    bool Settled(const std::string& name, std::chrono::seconds limit = 60s) {
        const auto deadline = Clock::now() + limit;
        std::optional<View> last;
        bool looksAsBefore = false;
        while (Clock::now() < deadline && !mEnded) {
            std::optional<View> view = Look();
            if (view && last && Brightness(*view) > 10 && std::abs(Brightness(*view) - Brightness(*last)) < 1.0 &&
                Colours(*view) >= 16) {
                looksAsBefore = mLastLook && mLastLook->pixels == view->pixels;
                if (looksAsBefore) {
                    last = view;
                    std::this_thread::sleep_for(500ms);
                    continue;
                }
                mLastLook = view;
                std::lock_guard<std::mutex> hold(mRecord.mLock);
                mRecord.mLooks.push_back(name);
                return true;
            }
            last = view;
            std::this_thread::sleep_for(500ms);
        }
        mRecord.Problem(looksAsBefore ? name + " looks as the scene before it did"
                                      : name + " never settled with 16 colours");
        return false;
    }

    // The keyboard's focus on the window, the pointer in its corner, away from every button.
    void Focus() const {
        TestKit::FocusGameWindow(mWindow);
        int x = 0, y = 0;
        if (TestKit::GameWindowOrigin(mWindow, x, y))
            TestKit::MovePointer(x + 2, y + 2);
    }
    void Tap(const char* keysym) const {
        Focus();
        TestKit::SendKey(keysym, true);
        std::this_thread::sleep_for(300ms);
        TestKit::SendKey(keysym, false);
        std::this_thread::sleep_for(300ms);
    }
    void PadTap(SDL_GameControllerButton button) {
        mPad->Press(button, true);
        std::this_thread::sleep_for(300ms);
        mPad->Press(button, false);
        std::this_thread::sleep_for(300ms);
    }
    bool Until(const std::function<bool()>& condition, std::chrono::seconds limit) const {
        const auto deadline = Clock::now() + limit;
        while (Clock::now() < deadline && !mEnded) {
            if (condition())
                return true;
            std::this_thread::sleep_for(100ms);
        }
        return condition();
    }
    // Whether the menu button over that point of the menus' world is drawn selected (orange; the
    // others are blue).
    bool SelectedAt(const std::pair<float, float>& point) const {
        std::optional<View> view = Look();
        if (!view)
            return false;
        const unsigned pixel = WorldPixel(*view, point.first, point.second);
        return (pixel >> 16 & 0xFF) > 190 && (pixel & 0xFF) < 110;
    }
    // The "Type" each player picked, as the selection file holds it; -1 when not.
    int Pick(const char* player) const {
        auto value = nlohmann::json::parse(TestKit::ReadFile(mJsons / "Selections.json"), nullptr, false);
        if (!value.is_object() || !value.contains(player) || !value[player].is_object() || !value[player].contains("Type") ||
            !value[player]["Type"].is_number_integer())
            return -1;
        return value[player]["Type"].get<int>();
    }

    TestKit::DataTreeCopy mTree;
    TestKit::BoxRecorder mBoxes{1};
    std::filesystem::path mJsons;
    std::filesystem::path mRuntime;
    std::optional<std::string> mOldRuntime;
    TestKit::VirtualPad* mPad = nullptr;
    unsigned long mWindow = 0;
    std::atomic<bool> mEnded{false};
    std::optional<View> mLastLook;
    Record mRecord;
    std::string mSelections;
    std::string mWinner;
};

void RecordedRunTest::Drive() {
    mWindow = TestKit::FindGameWindow(60s, getpid());
    if (!mWindow) {
        mRecord.Problem("no window titled Brambleway appeared");
        return;
    }
    // 1. The splash screens, each skipped with a key once it shows; a key held on would skip the
    // next one too.
    for (const char* splash : {"Disclaimer_ZR", "Disclaimer_Team", "Disclaimer_Intro"}) {
        if (!WaitForScene(splash, 60s) || !Settled(splash))
            return;
        Focus();
        TestKit::SendKey("space", true);
        std::this_thread::sleep_for(60ms);
        TestKit::SendKey("space", false);
    }
    // 2. The main menu's first button leads to the character selection: the pad's A selects it
    // and runs it.
    if (!WaitForScene("MainMenu", 60s) || !Settled("MainMenu"))
        return;
    if (!PressUntilScene([&] { PadTap(SDL_CONTROLLER_BUTTON_A); }, "CharacterSelect", 40s))
        return mRecord.Problem("the pad's A did not open the character selection");
    if (!WaitForScene("CharacterSelect", 10s) || !Settled("CharacterSelect"))
        return;
    // The pad picks the first book, the mermaid's; the keys walk to the last, the wolf's, and pick it.
    if (!Until([&] { PadTap(SDL_CONTROLLER_BUTTON_A); return Pick("player1") == 0; }, 20s))
        return mRecord.Problem("the pad did not pick the mermaid");
    for (const char* key : {"l", "l", "k", "k"})
        Tap(key);
    if (!Until([&] { Tap("space"); return Pick("player2") == 8; }, 20s))
        return mRecord.Problem("the keys did not pick the wolf; player 2 has " + std::to_string(Pick("player2")));
    // Escape undoes the second pick: its preview, bottom right, goes; the pick is made again.
    auto wolfShown = [&] {
        auto view = Look();
        return view && CountIn(*view, kWolf, 300, -150, 640, -360) > 30;
    };
    if (!Until(wolfShown, 10s))
        return mRecord.Problem("the second pick shows no preview");
    Tap("Escape");
    if (!Until([&] { return !wolfShown(); }, 10s))
        return mRecord.Problem("Escape did not undo the second pick");
    if (!Until([&] { Tap("space"); return wolfShown(); }, 20s))
        return mRecord.Problem("the wolf was not picked again");
    mSelections = TestKit::ReadFile(mJsons / "Selections.json");
    // Down from the wolf to "Continue", which leads to the map screen.
    Tap("k");
    if (!PressUntilScene([&] { Tap("space"); }, "MapSelect", 40s))
        return mRecord.Problem("\"Continue\" did not lead to the map screen");
    // 3. The mermaid's story opens its group, whose level is selected; the pad's A plays it.
    if (!WaitForScene("MapSelect", 10s) || !Settled("MapSelect"))
        return;
    PadTap(SDL_CONTROLLER_BUTTON_A);
    if (!Until([&] { auto view = Look(); return view && PanelLook(WorldPixel(*view, -200, -100)); }, 20s))
        return mRecord.Problem("the mermaid's group did not open");
    if (!PressUntilScene([&] { PadTap(SDL_CONTROLLER_BUTTON_A); }, "NIVEL_1", 40s))
        return mRecord.Problem("the level was not chosen");
    if (!WaitForScene("NIVEL_1", 10s))
        return;
    // 4. Right held during the count-down moves nobody.
    Focus();
    mPad->SetStick(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    TestKit::SendKey("l", true);
    // The mermaid is found by its pink; the wolf's greys are looked for where it stands, three
    // units (a sixteenth of the view each) right of the mermaid, away from the level's other greys.
    std::optional<View> early;
    double wolfFrom = 0, wolfTo = 0;
    auto wolfAt = [&](const View& view) { return Feet(view, kWolf, wolfFrom, wolfTo); };
    Until([&] {
        early = Look();
        if (!early)
            return false;
        const WindowKit::Spot mermaid = Feet(*early, kMermaid);
        const double unit = early->width / 16.0;
        wolfFrom = mermaid.x + 2 * unit;
        wolfTo = mermaid.x + 4 * unit;
        return mermaid.count > 50 && wolfAt(*early).count > 50;
    }, 30s);
    std::this_thread::sleep_for(1000ms);
    const std::optional<View> later = Look();
    mPad->SetStick(SDL_CONTROLLER_AXIS_LEFTX, 0);
    TestKit::SendKey("l", false);
    if (!early || !later)
        return mRecord.Problem("the level could not be looked at");
    const WindowKit::Spot spots[2][2] = {{Feet(*early, kMermaid), Feet(*later, kMermaid)}, {wolfAt(*early), wolfAt(*later)}};
    for (const auto& [before, after] : spots)
        if (before.count < 50 || after.count < 50 || std::abs(before.x - after.x) > 4)
            mRecord.Problem("a player moved during the count-down, or was not seen: " + std::to_string(before.count) +
                            " pixels at x " + std::to_string(before.x) + ", then " + std::to_string(after.count) +
                            " at " + std::to_string(after.x));
    if (!Settled("NIVEL_1", 60s))
        return;
    // Escape opens the pause menu and closes it again.
    if (!Until([&] { Tap("Escape"); auto view = Look(); return view && PanelLook(WorldPixel(*view, -150, -30)); }, 20s))
        return mRecord.Problem("Escape did not open the pause menu");
    if (!Until([&] { Tap("Escape"); auto view = Look(); return view && !PanelLook(WorldPixel(*view, -150, -30)); }, 20s))
        return mRecord.Problem("Escape did not close the pause menu");
    // 5. Both run right; the win screen follows the first to cross the finish line.
    Focus();
    mPad->SetStick(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    TestKit::SendKey("l", true);
    const bool won = WaitForScene("WinScreen", 120s);
    mPad->SetStick(SDL_CONTROLLER_AXIS_LEFTX, 0);
    TestKit::SendKey("l", false);
    if (!won || !Settled("WinScreen"))
        return;
    mWinner = TestKit::ReadFile(mJsons / "winScreenData.json");
    // 6. "Main menu", the win screen's one button; then down the main menu to the credits, which
    // rise faster with S held and give way to the main menu; then its "Close game".
    if (!PressUntilScene([&] { Tap("space"); }, "MainMenu", 40s))
        return mRecord.Problem("the win screen's button did not lead to the main menu");
    if (!WaitForScene("MainMenu", 10s) || !Settled("MainMenu (again)"))
        return;
    // A tap can go unseen when the machine is slow, so each step is taken until the button looks
    // selected: down to the credits in the corner, below which nothing lies.
    if (!Until([&] { return SelectedAt(kCredits) || (Tap("s"), false); }, 30s))
        return mRecord.Problem("the credits button was never selected");
    if (!PressUntilScene([&] { Tap("space"); }, "Credits", 40s))
        return mRecord.Problem("the credits button did not lead to the credits");
    if (!WaitForScene("Credits", 10s) || !Settled("Credits"))
        return;
    Focus();
    TestKit::SendKey("s", true);
    const bool back = WaitForScene("MainMenu", 120s);
    TestKit::SendKey("s", false);
    if (!back || !Settled("MainMenu (after the credits)"))
        return;
    // "Close game" stands right above the credits.
    if (!Until([&] { return SelectedAt(kClose) || (Tap(SelectedAt(kCredits) ? "w" : "s"), false); }, 30s))
        return mRecord.Problem("the close button was never selected");
    Tap("space");
}

TEST_F(RecordedRunTest, TwoPlayersPlayFromTheSplashScreensToTheWinScreenAndBack) {
    TestKit::VirtualPad pad;
    ASSERT_TRUE(pad.Plugged()) << "SDL gave no virtual controller";
    mPad = &pad;
    // Every scene switched to is written down, however short its stay.
    std::thread noter([this] {
        while (!mEnded) {
            Note(SceneName());
            std::this_thread::sleep_for(20ms);
        }
    });
    std::thread driver([this] {
        Drive();
        // Whatever happened, the loop is asked to end, as the window's close button does.
        if (mWindow && !mEnded)
            TestKit::CloseGameWindow(mWindow);
    });
    const int code = RunProgram();
    mEnded = true;
    driver.join();
    noter.join();
    pad.Unplug();

    EXPECT_EQ(code, 0);
    for (const std::string& problem : mRecord.mProblems)
        ADD_FAILURE() << problem;
    EXPECT_EQ(mRecord.mScenes,
              (std::vector<std::string>{"Disclaimer_ZR", "Disclaimer_Team", "Disclaimer_Intro", "MainMenu", "CharacterSelect",
                                        "MapSelect", "NIVEL_1", "WinScreen", "MainMenu", "Credits", "MainMenu"}));
    EXPECT_EQ(mSelections, "{\n    \"player1\": {\n        \"Type\": 0\n    },\n    \"player2\": {\n        \"Type\": 8\n    }\n}");
    EXPECT_TRUE(mWinner == "{\"won\":1}" || mWinner == "{\"won\":2}") << mWinner;
    const std::string settings = TestKit::ReadFile(mJsons / "UserInfo.json");
    const auto written = nlohmann::json::parse(settings, nullptr, false);
    ASSERT_TRUE(written.is_object()) << settings;
    EXPECT_EQ(written.dump(4), settings) << "the settings are not in the form the program writes";
    EXPECT_TRUE(mBoxes.mBoxes.empty());
}

} // namespace
} // namespace ZEL
