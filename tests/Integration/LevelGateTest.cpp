// The first level's gate in the whole program, driven by real keys through the X server: the level
// stands in for the main menu of a copy of the data tree, and holding D runs the first player over
// the gate's floor button, through the gate and over the finish line, hopping over the second
// player when it stands in the way. With the gate keyed on a name no unlocker has, the same run
// never gets through.
#include "Support/ProgramRunner.h"
#include "Support/TestSupport.h"
#include "WindowKit.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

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

bool Near(unsigned pixel, unsigned colour, int tolerance) {
    int distance = 0;
    for (int shift : {16, 8, 0})
        distance += std::abs(static_cast<int>((pixel >> shift) & 0xFF) - static_cast<int>((colour >> shift) & 0xFF));
    return distance <= tolerance;
}

// The centre x of a colour's pixels in the first player's half of the window; < 0 when too few.
double FindX(const std::vector<unsigned>& pixels, int width, int height, unsigned colour) {
    double sum = 0;
    int count = 0;
    for (int y = 0; y < height / 2; ++y)
        for (int x = 0; x < width; ++x)
            if (Near(pixels[static_cast<size_t>(y * width + x)] & 0xFFFFFF, colour, 24)) {
                sum += x;
                ++count;
            }
    return count > 30 ? sum / count : -1.0;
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

    std::string SceneName() {
        auto value = nlohmann::json::parse(TestKit::ReadFile(mJsons / "TarnEngine_tempSave_.json"), nullptr, false);
        if (!value.is_object() || !value.contains("name") || !value["name"].is_string())
            return "";
        return value["name"].get<std::string>();
    }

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
                TestKit::SendKey("space", true);
                std::this_thread::sleep_for(50ms);
                TestKit::SendKey("space", false);
            }
            std::this_thread::sleep_for(200ms);
        }
        ASSERT_EQ(SceneName(), "NIVEL_1");
        deadline = Clock::now() + 40s;
        bool shown = false;
        while (!shown && Clock::now() < deadline && mProgram->Running()) {
            int width = 0, height = 0;
            std::vector<unsigned> pixels;
            if (TestKit::ReadWindowPixels(mWindow, width, height, pixels)) {
                const double marker = FindX(pixels, width, height, kMarker);
                shown = marker >= 0 && FindX(pixels, width, height, kRedHood) >= 0 &&
                        FindX(pixels, width, height, kMadHatter) >= 0;
            }
            std::this_thread::sleep_for(200ms);
        }
        ASSERT_TRUE(shown) << "the level with both characters never showed";
        ASSERT_TRUE(WindowKit::WaitOutCountDown(mWindow)) << "the count-down never ended";
        // The fade-in's last frames.
        std::this_thread::sleep_for(1500ms);
    }

    // Holds D for at most the time given, hopping whenever the first player comes up close behind
    // the second; true once the win screen has been switched to.
    bool HoldDUntilTheWinScreen(std::chrono::seconds limit) {
        TestKit::FocusGameWindow(mWindow);
        TestKit::SendKey("d", true);
        auto lastHop = Clock::now() - 10s;
        const auto deadline = Clock::now() + limit;
        while (Clock::now() < deadline && SceneName() != "WinScreen" && mProgram->Running()) {
            int width = 0, height = 0;
            std::vector<unsigned> pixels;
            if (TestKit::ReadWindowPixels(mWindow, width, height, pixels)) {
                const double first = FindX(pixels, width, height, kRedHood);
                const double second = FindX(pixels, width, height, kMadHatter);
                if (first >= 0 && second >= 0 && first < second && second - first < 130 && Clock::now() - lastHop > 1s) {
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
