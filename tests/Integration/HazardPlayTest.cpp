// The hazard level played through the whole program with real key presses: the level, built from
// the level builders into the test's data copy, stands in for the main menu; player 1 walks right
// from its start over the spring pad, through the water current and under the press, and what the
// window shows is read back through the X server. The program's output is kept and must hold no
// diagnostic.
#include "../../tools/SceneClasses.h"
#include "HazardLevel.h"
#include "Support/ProgramRunner.h"
#include "Support/TestSupport.h"
#include "WindowKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace ZEL {
namespace {

using namespace std::chrono_literals;
using namespace WindowKit;

// Red Riding Hood's torso (player 1) and the level's marker.
constexpr unsigned kRedHood = 0xd6262c;
constexpr unsigned kMarker = 0xff00ff;

// World units from window pixels: the top half shows the view's width across the whole window.
struct Scale {
    double pixelsPerUnit = 0;

    // Player 1's torso in world units, from its offset to the marker.
    double X(const Offset& at) const { return HazardLevel::kMarkerX + at.x / pixelsPerUnit; }
    double Y(const Offset& at) const { return HazardLevel::kMarkerY - at.y / pixelsPerUnit; }
};

// How many pixels of the top half differ between two looks at the window.
int Differing(const View& a, const View& b) {
    if (a.width != b.width || a.height != b.height)
        return a.width * a.height;
    int differing = 0;
    for (int y = 0; y < a.height / 2; ++y)
        for (int x = 0; x < a.width; ++x) {
            const size_t i = static_cast<size_t>(y * a.width + x);
            differing += !Near(a.pixels[i], b.pixels[i], 12);
        }
    return differing;
}

class HazardPlayTest : public testing::Test {
protected:
    void SetUp() override {
        if (!TestKit::HaveDisplay())
            GTEST_SKIP() << "no X display";
        SceneKit::RegisterSceneClasses();
        const SceneKit::Json level = HazardLevel::Level();
        DeleteSingletons();
        ASSERT_FALSE(SceneKit::Failed());
        const std::filesystem::path jsons = mTree.Root() / "data/jsons";
        std::ofstream(jsons / "MainMenu.json") << level.dump(4);
        std::ofstream(jsons / "Selections.json") << R"({"player1": {"Type": 6}, "player2": {"Type": 7}})";
        std::filesystem::remove(jsons / "TarnEngine_tempSave_.json");
    }

    TestKit::DataTreeCopy mTree;
};

TEST_F(HazardPlayTest, Player1WalksOverTheSpringThroughTheCurrentAndUnderThePress) {
    TestKit::ProgramRunner program(mTree.Root());
    const std::filesystem::path output = mTree.Root() / "output.txt";
    program.CaptureOutput(output);
    ASSERT_TRUE(program.Start());
    const unsigned long window = TestKit::FindGameWindow(30s, program.Pid());
    ASSERT_NE(window, 0u) << "no window titled Brambleway appeared";
    // What start-up prints (the data tree's files that are no resources) is left behind once the
    // intro, the last scene before the level, has been loaded.
    const std::filesystem::path save = mTree.Root() / "data/jsons/TarnEngine_tempSave_.json";
    const auto deadline = std::chrono::steady_clock::now() + 100s;
    while (SavedSceneName(save) != "Disclaimer_Intro" && std::chrono::steady_clock::now() < deadline && program.Running())
        std::this_thread::sleep_for(50ms);
    const std::string startOutput = TestKit::ReadFile(output);
    ASSERT_TRUE(RunIntoScene(program, window, save, "NIVEL_HAZARDS"));
    ASSERT_TRUE(WaitUntilShown(program, window, kMarker, {kRedHood})) << "the level with player 1 never showed";

    // The level moves by itself: the turret's bullets, the current, the press, the spring's and
    // the characters' animations.
    std::optional<View> first = Look(window);
    std::this_thread::sleep_for(1s);
    std::optional<View> second = Look(window);
    ASSERT_TRUE(first && second);
    EXPECT_GT(Differing(*first, *second), 200) << "two looks a second apart show the same picture";

    const Scale scale{first->width / static_cast<double>(HazardLevel::kViewWidth)};
    const Offset start = RelativeTo(*second, kRedHood, kMarker);
    ASSERT_TRUE(start.seen);
    const double floorY = scale.Y(start);
    EXPECT_NEAR(scale.X(start), HazardLevel::kPlayer1X, 0.5) << "player 1 starts where the level puts it";

    // Walk right, watching where the torso goes.
    std::vector<std::pair<double, double>> path;
    TestKit::FocusGameWindow(window);
    TestKit::SendKey("d", true);
    const auto until = std::chrono::steady_clock::now() + 3500ms;
    while (std::chrono::steady_clock::now() < until) {
        if (std::optional<View> view = Look(window)) {
            const Offset at = RelativeTo(*view, kRedHood, kMarker);
            if (at.seen)
                path.push_back({scale.X(at), scale.Y(at)});
        }
    }
    TestKit::SendKey("d", false);
    ASSERT_FALSE(path.empty());

    auto highestBetween = [&](double x0, double x1) {
        double highest = -1e9;
        for (const auto& [x, y] : path)
            if (x >= x0 && x <= x1)
                highest = std::max(highest, y);
        return highest - floorY;
    };
    double furthest = -1e9;
    for (const auto& [x, y] : path)
        furthest = std::max(furthest, x);
    EXPECT_GT(highestBetween(HazardLevel::kSpringX - 0.5, HazardLevel::kCurrentX - 1.0), 1.0) << "the spring sent it up";
    EXPECT_GT(highestBetween(HazardLevel::kCurrentX - 1.0, HazardLevel::kCurrentX + 1.5), 1.0) << "the current lifted it";
    // At the press's face, or under it (a crush sends it back to the origin when the stun ends).
    EXPECT_GT(furthest, HazardLevel::kPressX - 1.1) << "it reached the press";

    TestKit::CloseGameWindow(window);
    EXPECT_EQ(program.WaitForExit(30s), std::optional<int>(0));
    const std::string printed = TestKit::ReadFile(output);
    ASSERT_EQ(printed.substr(0, startOutput.size()), startOutput);
    EXPECT_EQ(printed.substr(startOutput.size()), "") << "the level printed diagnostics";
}

} // namespace
} // namespace ZEL
