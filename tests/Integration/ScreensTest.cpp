// The win screen and the credits through the whole program: the win screen draws both chosen
// characters from the files the game writes, and the credits lead back to the main menu, sooner
// with S held.
#include "GameSession.h"

#include <map>

namespace ZEL {
namespace {

using namespace TestKit;

constexpr uint32_t kRedHood = 0xd6262c;
constexpr uint32_t kMadHatter = 0x6a3d9a;

using ScreensTest = GameSession;

// How many pixels of the colour each half of the window shows, and how tall its spread is.
struct Showing {
    int left = 0, right = 0;
    int top = 100000, bottom = -1;
    int Height() const { return bottom >= top ? bottom - top : 0; }
};

Showing Find(const Shot& shot, uint32_t colour) {
    Showing showing;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            // The loser's animation darkens it.
            if (DarkenedColour(shot.At(x, y), colour)) {
                (x < shot.width / 2 ? showing.left : showing.right)++;
                showing.top = std::min(showing.top, y);
                showing.bottom = std::max(showing.bottom, y);
            }
    return showing;
}

TEST_F(ScreensTest, TheWinScreenDrawsTheWinnerLargeOnTheLeftAndTheLoserSmallOnTheRight) {
    StartWith(mJsons / "WinScreen.json");
    Write("Selections.json", R"({"player1": {"Type": 6}, "player2": {"Type": 7}})");
    // Each character as winner and as loser: the two runs swap sides and sizes.
    std::map<int, std::pair<Showing, Showing>> seen;
    for (int won : {1, 2}) {
        Write("winScreenData.json", "{\"won\":" + std::to_string(won) + "}");
        Launch("WinScreen");
        ASSERT_TRUE(WaitUntilSteady(-600, 330));
        const Shot shot = Take();
        ASSERT_FALSE(shot.Empty());
        seen[won] = {Find(shot, kRedHood), Find(shot, kMadHatter)};
        CloseGameWindow(mWindow);
        EXPECT_EQ(mProgram->WaitForExit(30s), std::optional<int>(0));
    }
    const auto& [hoodWins, hatterLoses] = seen[1];
    const auto& [hoodLoses, hatterWins] = seen[2];
    for (const Showing* left : {&hoodWins, &hatterWins}) {
        EXPECT_GT(left->left, 300) << "the winner stands on the left";
        EXPECT_EQ(left->right, 0);
    }
    for (const Showing* right : {&hoodLoses, &hatterLoses}) {
        EXPECT_GT(right->right, 200) << "the loser stands on the right";
        EXPECT_EQ(right->left, 0);
    }
    EXPECT_GT(hoodWins.Height(), hoodLoses.Height() * 1.1) << "the winner is drawn larger";
    EXPECT_GT(hatterWins.Height(), hatterLoses.Height() * 1.1);
}

TEST_F(ScreensTest, TheCreditsRiseBackToTheMainMenuSoonerWithSHeld) {
    Launch("MainMenu");
    // The credits button, in the corner: its left end, beside its label.
    auto creditsSelected = [&] { return SelectedLook(At(410, -300)); };
    auto throughTheCredits = [&](bool fast) {
        EXPECT_TRUE(WaitUntilSteady(-100, 30)) << "the main menu did not appear";
        // Nothing selected: the first move selects "Play" and moves on; down to the corner.
        EXPECT_TRUE(TapUntil("s", creditsSelected, 8, 2s)) << "the credits button was not reached";
        EXPECT_TRUE(TapUntil("space", [&] { return SceneName() == "Credits"; }, 4, 10s));
        const auto started = SessionClock::now();
        if (fast) {
            Focus();
            Hold("s");
        }
        EXPECT_TRUE(WaitFor([&] { return SceneName() == "MainMenu"; }, 90s)) << "the credits never ended";
        if (fast)
            Release("s");
        return std::chrono::duration<double>(SessionClock::now() - started).count();
    };
    const double slow = throughTheCredits(false);
    const double fast = throughTheCredits(true);
    // Thirty units at one a second, or at eight, plus the fades.
    EXPECT_GT(slow, 25.0);
    EXPECT_LT(fast, slow / 2) << "slow " << slow << " s, fast " << fast << " s";
    CloseGameWindow(mWindow);
    EXPECT_EQ(mProgram->WaitForExit(30s), std::optional<int>(0));
}

} // namespace
} // namespace ZEL
