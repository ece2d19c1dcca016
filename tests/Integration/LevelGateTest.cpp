// The first level's gate in the whole program, driven by real keys through the X server: the level
// stands in for the main menu of a copy of the data tree, and holding D runs the first player over
// the gate's floor button, through the gate and over the finish line, hopping where it stops.
// With the gate keyed on a name no unlocker has, the same run
// never gets through.
#include "Support/ProgramRunner.h"
#include "Support/TestSupport.h"
#include "WindowKit.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace ZEL {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The torsos of Red Riding Hood (player 1) and the mad hatter (player 2), and the level's marker.
constexpr unsigned kRedHood = 0xd6262c;
constexpr unsigned kMadHatter = 0x6a3d9a;
constexpr unsigned kMarker = 0xff00ff;

// The centre x of a colour's pixels in the first player's half of the window; < 0 when too few.
double FindX(const WindowKit::View& view, unsigned colour) {
    const WindowKit::Spot spot = view.FindIn(colour, 0, view.height / 2);
    return spot.Seen(31) ? spot.x : -1.0;
}

class LevelGateTest : public testing::Test {
protected:
    void SetUp() override {
        if (!TestKit::HaveDisplay())
            GTEST_SKIP() << "no X display";
        mJsons = mTree.Root() / "data/jsons";
        std::filesystem::copy_file(mJsons / "NIVEL_1.json", mJsons / "MainMenu.json",
                                   std::filesystem::copy_options::overwrite_existing);
        std::ofstream(mJsons / "Selections.json") << R"({"player1": {"Type": 6}, "player2": {"Type": 7}})";
        for (const char* file : {"TarnEngine_tempSave_.json", "winScreenData.json"})
            std::filesystem::remove(mJsons / file);
    }
    void TearDown() override {
        if (mProgram && mProgram->Running() && mWindow) {
            TestKit::CloseGameWindow(mWindow);
            mProgram->WaitForExit(30s);
        }
    }

    // The level in the copy's main menu with the gate's keys replaced.
    void KeyTheGateOn(const std::string& name) {
        auto level = nlohmann::json::parse(TestKit::ReadFile(mJsons / "MainMenu.json"));
        for (auto& object : level["spaces"][0]["Children"])
            if (object["Name"] == "Gate")
                for (auto& comp : object["Components"])
                    if (comp["_type"] == "ZELDoor")
                        comp["Keys Name"] = nlohmann::json::array({name});
        std::ofstream(mJsons / "MainMenu.json") << level.dump(4);
    }

    std::string SceneName() { return WindowKit::SavedSceneName(mJsons / "TarnEngine_tempSave_.json"); }

    // Runs the splash screens (the intro is skipped with a key) into the level, and waits until it
    // has faded in with both characters showing.
    void StartIntoTheLevel() {
        mProgram = std::make_unique<TestKit::ProgramRunner>(mTree.Root());
        ASSERT_TRUE(mProgram->Start());
        mWindow = TestKit::FindGameWindow(30s, mProgram->Pid());
        ASSERT_NE(mWindow, 0u) << "no window titled Brambleway appeared";
        auto deadline = Clock::now() + 120s;
        while (Clock::now() < deadline && mProgram->Running() && SceneName() != "NIVEL_1") {
            if (SceneName() == "Disclaimer_Intro") {
                TestKit::FocusGameWindow(mWindow);
                TestKit::SendKey("Return", true);
                std::this_thread::sleep_for(50ms);
                TestKit::SendKey("Return", false);
            }
            std::this_thread::sleep_for(200ms);
        }
        ASSERT_EQ(SceneName(), "NIVEL_1");
        deadline = Clock::now() + 40s;
        bool shown = false;
        while (!shown && Clock::now() < deadline && mProgram->Running()) {
            if (std::optional<WindowKit::View> view = WindowKit::Look(mWindow))
                shown = FindX(*view, kMarker) >= 0 && FindX(*view, kRedHood) >= 0 && FindX(*view, kMadHatter) >= 0;
            std::this_thread::sleep_for(200ms);
        }
        ASSERT_TRUE(shown) << "the level with both characters never showed";
        ASSERT_TRUE(WindowKit::WaitOutCountDown(mWindow)) << "the count-down never ended";
        // The fade-in's last frames.
        std::this_thread::sleep_for(1500ms);
    }

    // Holds D for at most the time given, hopping whenever the first player has stopped: in front
    // of the spring it stands against the spring's side. Players pass through each other, so the
    // second needs no hop; one made on passing it could clear the gate's floor button. A stop shows
    // as the ground under the first player's camera standing still for a second.
    bool HoldDUntilTheWinScreen(std::chrono::seconds limit) {
        TestKit::FocusGameWindow(mWindow);
        TestKit::SendKey("d", true);
        auto lastHop = Clock::now() - 10s;
        auto lastGround = Clock::now();
        std::vector<unsigned> ground;
        const auto deadline = Clock::now() + limit;
        while (Clock::now() < deadline && SceneName() != "WinScreen" && mProgram->Running()) {
            if (std::optional<WindowKit::View> view = WindowKit::Look(mWindow)) {
                bool hop = false;
                if (Clock::now() - lastGround > 1s) {
                    const std::vector<unsigned> now = GroundBand(*view);
                    hop = now == ground;
                    ground = now;
                    lastGround = Clock::now();
                }
                if (hop && Clock::now() - lastHop > 1s) {
                    TestKit::SendKey("space", true);
                    std::this_thread::sleep_for(300ms);
                    TestKit::SendKey("space", false);
                    lastHop = Clock::now();
                }
            }
            std::this_thread::sleep_for(100ms);
        }
        TestKit::SendKey("d", false);
        return SceneName() == "WinScreen";
    }

    // The rows of the first player's camera just below its feet, where no character is drawn.
    static std::vector<unsigned> GroundBand(const WindowKit::View& view) {
        const auto begin = view.pixels.begin() + static_cast<std::ptrdiff_t>(view.height * 46 / 100) * view.width;
        return {begin, begin + static_cast<std::ptrdiff_t>(view.height * 3 / 100) * view.width};
    }

    TestKit::DataTreeCopy mTree;
    std::filesystem::path mJsons;
    std::unique_ptr<TestKit::ProgramRunner> mProgram;
    unsigned long mWindow = 0;
};

TEST_F(LevelGateTest, HoldingDTheFirstPlayerCrossesTheButtonPassesTheGateAndWins) {
    StartIntoTheLevel();
    ASSERT_TRUE(HoldDUntilTheWinScreen(60s)) << "the win screen never followed";
    EXPECT_EQ(TestKit::ReadFile(mJsons / "winScreenData.json"), "{\"won\":1}");
    TestKit::CloseGameWindow(mWindow);
    EXPECT_EQ(mProgram->WaitForExit(30s), std::optional<int>(0));
}

TEST_F(LevelGateTest, AGateNoUnlockerOpensKeepsTheSameRunFromTheFinishLine) {
    KeyTheGateOn("No such button");
    StartIntoTheLevel();
    EXPECT_FALSE(HoldDUntilTheWinScreen(20s));
    EXPECT_FALSE(std::filesystem::exists(mJsons / "winScreenData.json"));
    TestKit::CloseGameWindow(mWindow);
    EXPECT_EQ(mProgram->WaitForExit(30s), std::optional<int>(0));
}

} // namespace
} // namespace ZEL
