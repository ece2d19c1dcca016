// The level flow through the whole program, with real keys, on the flow test level: the count-down
// holds both players under its digits, and the pause menu's settings pages change the music's
// volume, the window's size and VSync, each shown on its page.
#include "GameSession.h"

#include <algorithm>

namespace ZEL {
namespace {

using namespace TestKit;

// The torsos of the chosen characters: Red Riding Hood for the first player, the mad hatter for
// the second.
constexpr uint32_t kRedHood = 0xd6262c;
constexpr uint32_t kMadHatter = 0x6a3d9a;

class LevelFlowTest : public GameSession {
protected:
    void SetUp() override {
        GameSession::SetUp();
        if (IsSkipped())
            return;
        StartWith(SourceDir() / "tests/Integration/NIVEL_Flow.json");
        Write("Selections.json", R"({"player1": {"Type": 6}, "player2": {"Type": 7}})");
    }

    // The centre x of a colour in the first player's half of the window (its camera, 80 pixels a
    // unit, looking at (4, 0.75)); below 0 when it does not show.
    static double CharacterX(const Shot& shot, uint32_t colour) {
        double sum = 0;
        int count = 0;
        for (int y = 0; y < shot.height / 2; ++y)
            for (int x = 0; x < shot.width; ++x)
                if (DarkenedColour(shot.At(x, y), colour)) {
                    sum += x;
                    ++count;
                }
        return count > 30 ? sum / count : -1.0;
    }

    // The count-down's black ink in the first player's half, right of both players: the pixels far
    // darker than the sky, which brightens through the screen's fade-in while the count runs.
    struct Ink {
        std::vector<bool> mask;
        int count = 0;
        int left = 100000, right = -1;
        int Width() const { return count > 0 ? right - left : 0; }
    };
    static Ink CountInk(const Shot& shot) {
        Ink ink;
        const Rgb sky = SplitRgb(shot.At(5, 5));
        for (int y = 0; y < std::min(shot.height / 2, 180); ++y)
            for (int x = 700; x < std::min(shot.width, 1100); ++x) {
                const Rgb c = SplitRgb(shot.At(x, y));
                const bool black = c.r * 3 < sky.r && c.g * 3 < sky.g && c.b * 3 < sky.b;
                ink.mask.push_back(black);
                if (black) {
                    ++ink.count;
                    ink.left = std::min(ink.left, x);
                    ink.right = std::max(ink.right, x);
                }
            }
        return ink;
    }
};

TEST_F(LevelFlowTest, TheCountDownShowsItsDigitsAndRunThenGoesWhileHeldKeysMoveNobody) {
    Launch("NIVEL_Flow");
    Focus();
    Hold("d");
    Hold("l");

    // Every look until the ink has gone for good, once the screen is bright enough to tell ink
    // from sky.
    struct Moment {
        Ink ink;
        double first, second;
    };
    std::vector<Moment> shown;
    bool gone = false;
    const auto deadline = SessionClock::now() + 60s;
    while (SessionClock::now() < deadline && mProgram->Running() && !gone) {
        const Shot shot = Take();
        if (shot.Empty() || shot.width != 1280 || SplitRgb(shot.At(5, 5)).r < 60)
            continue;
        Ink ink = CountInk(shot);
        if (ink.count >= 40) {
            if (shown.empty() || shown.back().ink.mask != ink.mask)
                shown.push_back({std::move(ink), CharacterX(shot, kRedHood), CharacterX(shot, kMadHatter)});
        } else {
            gone = !shown.empty();
        }
        std::this_thread::sleep_for(40ms);
    }
    ASSERT_TRUE(gone) << "the count-down never showed or never went";
    // "5" to "1", then "RUN!"; the fading screen may give a text more than one look.
    ASSERT_GE(shown.size(), 6u) << "the six texts did not all show";
    EXPECT_GT(shown.back().ink.Width(), 1.4 * shown.front().ink.Width()) << "\"RUN!\" is wider than a digit";
    // Where the players stood, from the looks in which the fading screen shows their colours.
    std::vector<std::pair<double, double>> held;
    for (const Moment& moment : shown)
        if (moment.first >= 0 && moment.second >= 0)
            held.push_back({moment.first, moment.second});
    ASSERT_GE(held.size(), 3u);
    for (const auto& [first, second] : held) {
        EXPECT_NEAR(first, held.back().first, 3.0) << "the first player moved during the count";
        EXPECT_NEAR(second, held.back().second, 3.0) << "the second player moved during the count";
    }

    // Released: the held keys run both players to the right (however slow the frames come), and
    // the text stays away.
    bool firstRan = false, secondRan = false, inkBack = false;
    WaitFor(
        [&] {
            const Shot after = Take();
            if (after.Empty())
                return false;
            inkBack = inkBack || CountInk(after).count >= 40;
            firstRan = firstRan || CharacterX(after, kRedHood) > held.back().first + 40;
            secondRan = secondRan || CharacterX(after, kMadHatter) > held.back().second + 40;
            return firstRan && secondRan;
        },
        10s, 50ms);
    EXPECT_TRUE(firstRan) << "the first player did not run after the count";
    EXPECT_TRUE(secondRan) << "the second player did not run after the count";
    EXPECT_FALSE(inkBack);
    Release("d");
    Release("l");
    CloseGameWindow(mWindow);
    EXPECT_EQ(mProgram->WaitForExit(30s), std::optional<int>(0));
}

// The settings menu's column (sound, graphics, controls, language, back) and the pages' buttons,
// in the menus' world; the pages stand right of the column.
constexpr float kColumnX = -545.0f;
const float kColumn[] = {90, 25, -40, -105, -190};
constexpr float kPageX = 440.0f;

class PauseSettingsTest : public LevelFlowTest {
protected:
    int SelectedRow() {
        const Shot shot = Take();
        for (int row = 0; row < 5; ++row)
            if (!shot.Empty() && SelectedLook(SplitRgb(shot.World(kColumnX, kColumn[row]))))
                return row;
        return -1;
    }
    // Moves the settings menu's selection to the row and opens its page, known by a button of its
    // own: a blue or orange pixel where the other pages show their panel.
    bool OpenPage(int row, float buttonX, float buttonY) {
        for (int attempt = 0; attempt < 12 && SelectedRow() != row; ++attempt) {
            Tap(SelectedRow() > row ? "w" : "s");
            WaitFor([&] { return SelectedRow() >= 0; }, 3s);
        }
        if (SelectedRow() != row)
            return false;
        return TapUntil("space", [&] { return !PanelLook(At(buttonX, buttonY)) && PanelLook(At(kPageX, -230)); }, 4);
    }
    // A small page button is selected: its edge, beside its label, is orange.
    bool SmallSelected(float x, float y) { return SelectedLook(At(x - 27, y + 19)); }
    bool Selected(float x, float y, float halfWidth) { return SelectedLook(At(x - halfWidth + 6, y)); }
};

TEST_F(PauseSettingsTest, TheSettingsPagesChangeTheMusicTheWindowSizeAndVSyncAndStayOpen) {
    Launch("NIVEL_Flow");
    ASSERT_TRUE(WaitUntilSteady(-600, 300));
    ASSERT_TRUE(TapUntil("Escape", [&] { return PanelLook(At(-150, -30)); }, 4, 5s)) << "no pause menu";
    // Nothing selected: the first move selects "Resume" and moves down from it to "Settings".
    ASSERT_TRUE(TapUntil("s", [&] { return Selected(0, 30, 120); })) << "\"Settings\" was not reached";
    ASSERT_TRUE(TapUntil("space", [&] { return PanelLook(At(-440, -230)); }, 4)) << "the settings did not open";

    // The sound page: "Music down" lowers the music from 100 to 99, "Music up" brings it back.
    ASSERT_TRUE(OpenPage(0, kPageX - 94, -200)) << "the sound page did not open";
    const std::vector<uint32_t> music = Take().WorldArea(kPageX - 30, -10, kPageX + 34, -55);
    ASSERT_TRUE(TapUntil("d", [&] { return SmallSelected(kPageX - 70, 55); })) << "\"General down\" was not reached";
    ASSERT_TRUE(TapUntil("s", [&] { return SmallSelected(kPageX - 70, -35); })) << "\"Music down\" was not reached";
    const std::vector<uint32_t> general = Take().WorldArea(kPageX - 30, 80, kPageX + 34, 35);
    Tap("space");
    EXPECT_TRUE(WaitFor([&] { return Take().WorldArea(kPageX - 30, -10, kPageX + 34, -55) != music; }, 5s))
        << "the music's number kept its pixels";
    EXPECT_EQ(Take().WorldArea(kPageX - 30, 80, kPageX + 34, 35), general) << "the general volume changed too";
    ASSERT_TRUE(TapUntil("d", [&] { return SmallSelected(kPageX + 70, -35); })) << "\"Music up\" was not reached";
    Tap("space");
    EXPECT_TRUE(WaitFor([&] { return Take().WorldArea(kPageX - 30, -10, kPageX + 34, -55) == music; }, 5s))
        << "100 again did not look as it did";

    // The graphics page: "Next resolution" makes the 1280 by 720 window 1600 by 900.
    ASSERT_TRUE(TapUntil("a", [&] { return SmallSelected(kPageX - 70, -35); }));
    ASSERT_TRUE(TapUntil("a", [&] { return SelectedRow() == 0; })) << "back in the column";
    ASSERT_TRUE(OpenPage(1, kPageX - 104, -20)) << "the graphics page did not open";
    int width = 0, height = 0;
    ASSERT_TRUE(GameWindowSize(mWindow, width, height));
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 720);
    ASSERT_TRUE(TapUntil("d", [&] { return SmallSelected(kPageX - 105, 60); })) << "\"Previous resolution\"";
    ASSERT_TRUE(TapUntil("d", [&] { return SmallSelected(kPageX + 105, 60); })) << "\"Next resolution\"";
    Tap("space");
    EXPECT_TRUE(WaitFor([&] { return GameWindowSize(mWindow, width, height) && width == 1600 && height == 900; }, 10s))
        << "the window is " << width << " by " << height;
    EXPECT_TRUE(WaitFor([&] { return Take().width == 1600; }, 10s));
    ASSERT_TRUE(WaitUntilSteady(kPageX, -230, 10s));
    EXPECT_TRUE(PanelLook(At(kPageX, -230))) << "the graphics page closed";
    EXPECT_TRUE(SmallSelected(kPageX + 105, 60)) << "the selection moved";

    // VSync: its mark changes from the one for on to the one for off.
    ASSERT_TRUE(TapUntil("s", [&] { return Selected(kPageX, -20, 110); })) << "\"Full screen\" was not reached";
    ASSERT_TRUE(TapUntil("s", [&] { return Selected(kPageX, -95, 110); })) << "\"VSync\" was not reached";
    const std::vector<uint32_t> before = Take().WorldArea(kPageX - 45, -140, kPageX + 45, -170);
    Tap("space");
    EXPECT_TRUE(WaitFor([&] { return Take().WorldArea(kPageX - 45, -140, kPageX + 45, -170) != before; }, 5s))
        << "the VSync mark did not change";
    Tap("space");
    EXPECT_TRUE(WaitFor([&] { return Take().WorldArea(kPageX - 45, -140, kPageX + 45, -170) == before; }, 5s))
        << "the mark for on did not come back";
    EXPECT_TRUE(PanelLook(At(kPageX, -230)));

    const std::filesystem::path settings = mJsons / "UserInfo.json";
    CloseGameWindow(mWindow);
    EXPECT_EQ(mProgram->WaitForExit(30s), std::optional<int>(0));
    auto saved = nlohmann::json::parse(ReadFile(settings), nullptr, false);
    ASSERT_TRUE(saved.is_object());
    EXPECT_EQ(saved["Window"]["Size"]["Width"], 1600);
    EXPECT_EQ(saved["Window"]["VSync"], true);
    EXPECT_EQ(saved["Volume"]["Music"], 1.0);
}

} // namespace
} // namespace ZEL
