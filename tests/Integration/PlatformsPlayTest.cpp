// Riding and following cameras through the whole program: the test's own level
// (tests/Integration/NIVEL_Platforms.json) stands in for the main menu; player 2 starts above a
// platform that swings sideways and player 1 on a long floor. What the window shows is read back
// through the X server: the top half is player 1's camera, the bottom half player 2's.
#include "Support/ProgramRunner.h"
#include "Support/TestSupport.h"
#include "WindowKit.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace ZEL {
namespace {

using namespace std::chrono_literals;
using WindowKit::Look;
using WindowKit::Near;
using WindowKit::Spot;
using WindowKit::View;

// The torso colours of the chosen characters, and the level's markers: the fixed one above the
// platform and the far one on player 1's way.
constexpr unsigned kRedHood = 0xd6262c;
constexpr unsigned kMadHatter = 0x6a3d9a;
constexpr unsigned kMarker = 0xff00ff;
constexpr unsigned kFarMarker = 0x00ffff;
// The level's cameras show 16 units across a 1280-pixel window.
constexpr double kPixelsPerUnit = 80.0;

enum class Half { Top, Bottom };

// Where the colour shows in one half of the window.
Spot Find(const View& view, unsigned colour, Half half) {
    return half == Half::Top ? view.FindIn(colour, 0, view.height / 2) : view.FindIn(colour, view.height / 2, view.height);
}

class PlatformsPlayTest : public testing::Test {
protected:
    void SetUp() override {
        if (!TestKit::HaveDisplay())
            GTEST_SKIP() << "no X display";
        const std::filesystem::path jsons = mTree.Root() / "data/jsons";
        std::filesystem::copy_file(TestKit::SourceDir() / "tests/Integration/NIVEL_Platforms.json",
                                   jsons / "MainMenu.json", std::filesystem::copy_options::overwrite_existing);
        std::ofstream(jsons / "Selections.json") << R"({"player1": {"Type": 6}, "player2": {"Type": 7}})";
        std::filesystem::remove(jsons / "TarnEngine_tempSave_.json");
    }

    // Runs the splash screens into the level (the intro is skipped with a key) and waits until it
    // has faded in: the fixed marker in its own colour and each character in its player's half.
    bool ReachLevel(TestKit::ProgramRunner& program, unsigned long window) {
        const std::filesystem::path save = mTree.Root() / "data/jsons/TarnEngine_tempSave_.json";
        WindowKit::RunIntoScene(program, window, save, "NIVEL_Platforms");
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (std::chrono::steady_clock::now() < deadline && program.Running()) {
            if (std::optional<View> view = Look(window)) {
                const Spot marker = Find(*view, kMarker, Half::Bottom);
                if (marker.Seen() && Near(view->At(marker), kMarker, 6) &&
                    Find(*view, kMadHatter, Half::Bottom).Seen() && Find(*view, kRedHood, Half::Top).Seen())
                    return true;
            }
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }

    TestKit::DataTreeCopy mTree;
};

TEST_F(PlatformsPlayTest, PlatformCarriesPlayerTwoAndPlayerOnesCameraFollowsItFarAway) {
    TestKit::ProgramRunner program(mTree.Root());
    ASSERT_TRUE(program.Start());
    const unsigned long window = TestKit::FindGameWindow(30s, program.Pid());
    ASSERT_NE(window, 0u) << "no window titled Brambleway appeared";
    ASSERT_TRUE(ReachLevel(program, window)) << "the level with both chosen characters never showed";
    // Time to land on the platform and hang under it.
    std::this_thread::sleep_for(1500ms);

    // No key is pressed: player 2 moves against the fixed marker only because the platform carries it.
    double lowestX = 1e9;
    double highestX = -1e9;
    double lowestY = 1e9;
    double highestY = -1e9;
    int samples = 0;
    const auto until = std::chrono::steady_clock::now() + 3500ms;
    while (std::chrono::steady_clock::now() < until) {
        if (std::optional<View> view = Look(window)) {
            const Spot marker = Find(*view, kMarker, Half::Bottom);
            const Spot rider = Find(*view, kMadHatter, Half::Bottom);
            if (marker.Seen() && rider.Seen()) {
                lowestX = std::min(lowestX, rider.x - marker.x);
                highestX = std::max(highestX, rider.x - marker.x);
                lowestY = std::min(lowestY, rider.y - marker.y);
                highestY = std::max(highestY, rider.y - marker.y);
                ++samples;
            }
        }
        std::this_thread::sleep_for(100ms);
    }
    ASSERT_GE(samples, 5) << "the rider and the marker were not both seen in player 2's half";
    EXPECT_GT(highestX - lowestX, 1.5 * kPixelsPerUnit) << "the platform did not carry player 2";
    EXPECT_LT(highestY - lowestY, 6.0) << "player 2 did not stand on the platform";

    // Player 1 runs to the far marker, 30 units on: farther than its 16-unit view is wide.
    std::optional<View> start = Look(window);
    ASSERT_TRUE(start);
    ASSERT_FALSE(Find(*start, kFarMarker, Half::Top).Seen()) << "the far marker shows from the start";
    TestKit::FocusGameWindow(window);
    TestKit::SendKey("d", true);
    bool passed = false;
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!passed && std::chrono::steady_clock::now() < deadline) {
        if (std::optional<View> view = Look(window)) {
            const Spot runner = Find(*view, kRedHood, Half::Top);
            const Spot far = Find(*view, kFarMarker, Half::Top);
            passed = runner.Seen() && far.Seen() && runner.x - far.x > 0.5 * kPixelsPerUnit;
        }
        std::this_thread::sleep_for(50ms);
    }
    TestKit::SendKey("d", false);
    EXPECT_TRUE(passed) << "player 1 was not seen past the far marker in its half";
    std::this_thread::sleep_for(1000ms);
    std::optional<View> after = Look(window);
    ASSERT_TRUE(after);
    EXPECT_TRUE(Find(*after, kRedHood, Half::Top).Seen()) << "player 1 left its camera's view";

    TestKit::CloseGameWindow(window);
    EXPECT_EQ(program.WaitForExit(30s), std::optional<int>(0));
}

} // namespace
} // namespace ZEL
