// The first level played through the whole program with real key presses: the level stands in for
// the main menu, the selections file picks both characters, and what the window shows is read back
// through the X server. Positions are measured against the level's fixed marker, so a camera that
// follows its player keeps the measurements true.
#include "Support/ProgramRunner.h"
#include "Support/TestSupport.h"
#include "WindowKit.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace ZEL {
namespace {

using namespace std::chrono_literals;
using namespace WindowKit;

// The torso colours of the chosen characters, and the marker's.
constexpr unsigned kRedHood = 0xd6262c;
constexpr unsigned kMadHatter = 0x6a3d9a;
constexpr unsigned kMarker = 0xff00ff;

Offset Relative(const View& view, unsigned colour) {
    return RelativeTo(view, colour, kMarker);
}

class LevelPlayTest : public testing::Test {
protected:
    void SetUp() override {
        if (!TestKit::HaveDisplay())
            GTEST_SKIP() << "no X display";
        const std::filesystem::path jsons = mTree.Root() / "data/jsons";
        std::filesystem::copy_file(jsons / "NIVEL_1.json", jsons / "MainMenu.json",
                                   std::filesystem::copy_options::overwrite_existing);
        // Red Riding Hood for the first player, the mad hatter for the second; the level's own
        // file gives them other characters.
        std::ofstream(jsons / "Selections.json") << R"({"player1": {"Type": 6}, "player2": {"Type": 7}})";
        std::filesystem::remove(jsons / "TarnEngine_tempSave_.json");
    }

    // Runs the splash screens into the level (the intro is skipped with a key) and waits until
    // the level has faded in and both characters show.
    bool ReachLevel(TestKit::ProgramRunner& program, unsigned long window) {
        RunIntoScene(program, window, mTree.Root() / "data/jsons/TarnEngine_tempSave_.json", "NIVEL_1");
        // The count-down holds both players first.
        return WaitUntilShown(program, window, kMarker, {kRedHood, kMadHatter}) && WaitOutCountDown(window);
    }

    // Where both characters stand once they have come to rest.
    static std::pair<Offset, Offset> Settled(unsigned long window, unsigned colour, unsigned otherColour) {
        std::this_thread::sleep_for(1500ms);
        std::optional<View> view = Look(window);
        if (!view)
            return {};
        return {Relative(*view, colour), Relative(*view, otherColour)};
    }

    // The highest the character gets (least y) while the key's jump lasts.
    static double HighestDuringJump(unsigned long window, unsigned colour, const char* key) {
        TestKit::FocusGameWindow(window);
        // Held long enough for a frame to see it even on a slow machine; still one press.
        TestKit::SendKey(key, true);
        std::this_thread::sleep_for(150ms);
        TestKit::SendKey(key, false);
        double highest = 1e9;
        const auto until = std::chrono::steady_clock::now() + 1500ms;
        while (std::chrono::steady_clock::now() < until) {
            if (std::optional<View> view = Look(window)) {
                const Offset at = Relative(*view, colour);
                if (at.seen && at.y < highest)
                    highest = at.y;
            }
        }
        return highest;
    }

    TestKit::DataTreeCopy mTree;
};

TEST_F(LevelPlayTest, RealKeysMoveAndJumpEachPlayerDrawnAsItsCharacter) {
    TestKit::ProgramRunner program(mTree.Root());
    ASSERT_TRUE(program.Start());
    const unsigned long window = TestKit::FindGameWindow(30s, program.Pid());
    ASSERT_NE(window, 0u) << "no window titled Brambleway appeared";
    ASSERT_TRUE(ReachLevel(program, window)) << "the level with both chosen characters never showed";
    // Each colour stands where its player does: the first three units left of the second.
    const auto [first, second] = Settled(window, kRedHood, kMadHatter);
    ASSERT_TRUE(first.seen && second.seen);
    EXPECT_NEAR(second.x - first.x, 3 * 80.0, 20.0) << "the view shows 80 pixels a unit";

    struct PlayerCase {
        const char* who;
        unsigned colour;
        unsigned otherColour;
        const char* right;
        const char* jump;
    };
    const PlayerCase players[] = {
        {"player 1 (Red Riding Hood)", kRedHood, kMadHatter, "d", "space"},
        {"player 2 (mad hatter)", kMadHatter, kRedHood, "l", "Alt_L"},
    };
    for (const PlayerCase& c : players) {
        SCOPED_TRACE(c.who);
        const auto [start, otherStart] = Settled(window, c.colour, c.otherColour);
        ASSERT_TRUE(start.seen && otherStart.seen);

        TestKit::FocusGameWindow(window);
        Tap(c.right, 200ms);
        const auto [moved, otherAfterMove] = Settled(window, c.colour, c.otherColour);
        ASSERT_TRUE(moved.seen && otherAfterMove.seen);
        EXPECT_GT(moved.x - start.x, 20.0) << "the right key did not move the player right";
        EXPECT_NEAR(moved.y, start.y, 4.0) << "the player left the floor";
        EXPECT_NEAR(otherAfterMove.x, otherStart.x, 6.0) << "the other player moved too";

        const double highest = HighestDuringJump(window, c.colour, c.jump);
        EXPECT_LT(highest, moved.y - 40.0) << "the jump key did not lift the player";
        const Offset landed = Settled(window, c.colour, c.otherColour).first;
        ASSERT_TRUE(landed.seen);
        EXPECT_NEAR(landed.y, moved.y, 4.0) << "the player did not come back to the floor";
    }

    TestKit::CloseGameWindow(window);
    EXPECT_EQ(program.WaitForExit(30s), std::optional<int>(0));
}

} // namespace
} // namespace ZEL
