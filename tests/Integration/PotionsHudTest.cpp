// Potions and the HUD through the whole program with real key presses, on the test's own level
// (PotionLevel.h) standing in for the main menu: player 1 walks into each potion and uses it with
// its item key, the HUD's indicator shows each one it holds, the slow potion lands as its area, the
// skill key drains the ability gauge, which fills again over the cooldown, and the floor button on
// the way sets the spawner off. What the window shows is read back through the X server.
#include "PotionLevel.h"
#include "Support/ProgramRunner.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace ZEL {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Red Riding Hood's hood and torso.
constexpr unsigned kRedHood = 0xd6262c;

int R(unsigned p) {
    return static_cast<int>((p >> 16) & 0xFF);
}
int G(unsigned p) {
    return static_cast<int>((p >> 8) & 0xFF);
}
int B(unsigned p) {
    return static_cast<int>(p & 0xFF);
}

bool Near(unsigned pixel, unsigned colour, int tolerance) {
    return std::abs(R(pixel) - R(colour)) + std::abs(G(pixel) - G(colour)) + std::abs(B(pixel) - B(colour)) <=
           tolerance;
}

// The potions' glass, as the indicator shows them over the red book.
bool IsBlue(unsigned p) {
    return B(p) > 200 && B(p) > R(p) + 120 && B(p) > G(p) + 60;
}
bool IsYellow(unsigned p) {
    return R(p) > 180 && G(p) > 150 && B(p) < 90;
}
bool IsPurple(unsigned p) {
    return R(p) > 100 && B(p) > 160 && G(p) < 90;
}
// The gauge's fill, of whichever colour, against its dark back.
bool IsLit(unsigned p) {
    return std::max({R(p), G(p), B(p)}) > 120;
}

enum class Held { Nothing, Blue, Yellow, Purple };

const char* Name(Held held) {
    switch (held) {
    case Held::Blue: return "blue";
    case Held::Yellow: return "yellow";
    case Held::Purple: return "purple";
    default: return "nothing";
    }
}

struct View {
    int width = 0;
    int height = 0;
    std::vector<unsigned> pixels;

    unsigned At(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
    // Pixels of the rectangle (window pixels, y down, clipped) for which the test holds.
    int Count(int x0, int y0, int x1, int y1, const std::function<bool(unsigned)>& test) const {
        int count = 0;
        for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(width, x1); ++x)
                count += test(At(x, y));
        return count;
    }

    // The HUD's view: 16 by 9 units over the whole window, centred on the origin.
    int HudX(float x) const { return static_cast<int>(width / 2.0f + x * width / PotionLevel::kHudWidth); }
    int HudY(float y) const { return static_cast<int>(height / 2.0f - y * height / PotionLevel::kHudHeight); }
    // Player 1's camera over the top half.
    float MainScale() const { return width / PotionLevel::kViewWidth; }
    int MainX(float x) const { return static_cast<int>(width / 2.0f + (x - PotionLevel::kCameraX) * MainScale()); }
    // The same scale upwards, the view's centre a quarter down the window.
    int MainY(float y) const {
        return static_cast<int>(height / 4.0f - (y - PotionLevel::kCameraY) * MainScale());
    }

    // What player 1's indicator shows.
    Held Indicator() const {
        using namespace PotionLevel;
        const int x = HudX(kHud1X + 0.25f);
        const int y = HudY(kHud1Y + 0.2f);
        const int r = width / 100;
        const std::pair<Held, std::function<bool(unsigned)>> tests[] = {
            {Held::Blue, IsBlue}, {Held::Yellow, IsYellow}, {Held::Purple, IsPurple}};
        Held best = Held::Nothing;
        int most = r * r / 4;
        for (const auto& [held, test] : tests) {
            const int count = Count(x - r, y - r, x + r, y + r, test);
            if (count > most) {
                most = count;
                best = held;
            }
        }
        return best;
    }
    // The lit part of player 1's gauge, 0 to 1 of its inner width.
    float Gauge() const {
        using namespace PotionLevel;
        const int x = HudX(kHud1X + kGaugeX);
        const int y = HudY(kHud1Y);
        const int halfWidth = static_cast<int>(0.85f * width / kHudWidth);
        const int lit = Count(x - halfWidth, y - 2, x + halfWidth, y + 2, IsLit);
        return static_cast<float>(lit) / static_cast<float>(2 * halfWidth * 4);
    }
    // Where the hood's top is in the top half, away from the HUD; -1 when it does not show.
    int HoodTop() const {
        for (int y = 0; y < height / 2; ++y)
            for (int x = width * 3 / 10; x < width; ++x)
                if (Near(At(x, y), kRedHood, 24) &&
                    Count(x - 2, y, x + 3, y + 5, [](unsigned p) { return Near(p, kRedHood, 24); }) > 12)
                    return y;
        return -1;
    }
    // How many pixels of the top half past the slow potion's place differ plainly from the view
    // before: the area grows to two units across, the flying potion is a quarter of that.
    int Changed(const View& before) const {
        int changed = 0;
        for (int y = 0; y < height / 2; ++y)
            for (int x = std::max(0, MainX(PotionLevel::kSlowX + 1.0f)); x < width; ++x) {
                const unsigned a = At(x, y);
                const unsigned b = before.At(x, y);
                changed += std::abs(R(a) - R(b)) + std::abs(G(a) - G(b)) + std::abs(B(a) - B(b)) > 40;
            }
        return changed;
    }
    // The blue glass in player 1's view of the spawned potion's place, a unit above the spawner
    // (the sky there is too grey for it, faded in or not).
    int BlueAtSpawn() const {
        using namespace PotionLevel;
        const float half = 0.3f;
        return Count(MainX(kSpawnerX - half), MainY(kSpawnerY + 1 + half), MainX(kSpawnerX + half),
                     std::min(height / 2, MainY(kSpawnerY + 1 - half)), IsBlue);
    }
    // Pixels of a disc two units across in player 1's view.
    int AreaPixels() const { return static_cast<int>(3.14f * MainScale() * MainScale()); }
};

std::optional<View> Look(unsigned long window) {
    View view;
    if (!TestKit::ReadWindowPixels(window, view.width, view.height, view.pixels))
        return std::nullopt;
    return view;
}

// Polls the window until the test holds; the view it last saw.
std::optional<View> Until(unsigned long window, std::chrono::milliseconds limit,
                          const std::function<bool(const View&)>& test) {
    std::optional<View> last;
    const auto deadline = Clock::now() + limit;
    do {
        last = Look(window);
        if (last && test(*last))
            return last;
        std::this_thread::sleep_for(30ms);
    } while (Clock::now() < deadline);
    return last;
}

void Tap(const char* key, std::chrono::milliseconds held) {
    TestKit::SendKey(key, true);
    std::this_thread::sleep_for(held);
    TestKit::SendKey(key, false);
}

std::string SavedSceneName(const std::filesystem::path& save) {
    auto value = nlohmann::json::parse(TestKit::ReadFile(save), nullptr, false);
    if (!value.is_object() || !value.contains("name") || !value["name"].is_string())
        return "";
    return value["name"].get<std::string>();
}

class PotionsHudTest : public testing::Test {
protected:
    void SetUp() override {
        if (!TestKit::HaveDisplay())
            GTEST_SKIP() << "no X display";
        const std::filesystem::path jsons = mTree.Root() / "data/jsons";
        std::ofstream(jsons / "MainMenu.json") << PotionLevel::Level().dump(4);
        std::ofstream(jsons / "Selections.json") << R"({"player1": {"Type": 6}, "player2": {"Type": 7}})";
        std::filesystem::remove(jsons / "TarnEngine_tempSave_.json");
    }

    // Runs the splash screens into the level (the intro skipped with a key) and waits until the
    // level has faded in with player 1's book shown.
    bool ReachLevel(TestKit::ProgramRunner& program, unsigned long window) {
        const std::filesystem::path save = mTree.Root() / "data/jsons/TarnEngine_tempSave_.json";
        auto deadline = Clock::now() + 100s;
        while (Clock::now() < deadline && program.Running()) {
            const std::string name = SavedSceneName(save);
            if (name == PotionLevel::kName)
                break;
            if (name == "Disclaimer_Intro") {
                TestKit::FocusGameWindow(window);
                Tap("Return", 50ms);
            }
            std::this_thread::sleep_for(200ms);
        }
        TestKit::FocusGameWindow(window);
        // The red book in its own colour: bound to its player, and the fade-in over.
        const std::optional<View> view = Until(window, 30s, [](const View& v) {
            const int x = v.HudX(PotionLevel::kHud1X - 0.2f);
            const int y = v.HudY(PotionLevel::kHud1Y - 0.2f);
            return v.Count(x - 3, y - 3, x + 3, y + 3, [](unsigned p) { return Near(p, 0xd52525, 8); }) > 30 &&
                   v.Gauge() > 0.9f;
        });
        return view && program.Running() && view->Gauge() > 0.9f;
    }

    // Steps right in short presses, each followed by a pause to come to rest, until the indicator
    // shows the potion: a player held running would slide on past it into the next one.
    static Held WalkUntil(unsigned long window, Held wanted) {
        for (int step = 0; step < 20; ++step) {
            TestKit::FocusGameWindow(window);
            Tap("d", 80ms);
            const std::optional<View> view =
                Until(window, 600ms, [wanted](const View& v) { return v.Indicator() == wanted; });
            if (view && view->Indicator() == wanted)
                break;
        }
        std::this_thread::sleep_for(600ms);
        const std::optional<View> now = Look(window);
        return now ? now->Indicator() : Held::Nothing;
    }

    // Uses the held item; true when the indicator empties.
    static bool UseItem(unsigned long window) {
        TestKit::FocusGameWindow(window);
        Tap("e", 120ms);
        const std::optional<View> view =
            Until(window, 2s, [](const View& v) { return v.Indicator() == Held::Nothing; });
        return view && view->Indicator() == Held::Nothing;
    }

    TestKit::DataTreeCopy mTree;
};

TEST_F(PotionsHudTest, RealKeysPickAndUseEachPotionWhileTheHudShowsThemAndTheGauge) {
    TestKit::ProgramRunner program(mTree.Root());
    ASSERT_TRUE(program.Start());
    const unsigned long window = TestKit::FindGameWindow(30s, program.Pid());
    ASSERT_NE(window, 0u) << "no window titled Brambleway appeared";
    ASSERT_TRUE(ReachLevel(program, window)) << "the level never showed player 1's book and a full gauge";
    {
        const std::optional<View> start = Look(window);
        ASSERT_TRUE(start);
        EXPECT_EQ(start->Indicator(), Held::Nothing) << "nothing held yet";
    }

    // The skill key: the gauge empties once the block is over, and fills again over five seconds
    // (a fifth of it a second; a reading of the window takes a while, so "empty" is under 0.3).
    TestKit::FocusGameWindow(window);
    Tap("q", 120ms);
    const std::optional<View> drained = Until(window, 4s, [](const View& v) { return v.Gauge() < 0.3f; });
    ASSERT_TRUE(drained && drained->Gauge() < 0.3f) << "the gauge did not drain";
    const auto drainedAt = Clock::now();
    const float low = drained->Gauge();
    std::this_thread::sleep_for(1500ms);
    const std::optional<View> filling = Look(window);
    ASSERT_TRUE(filling);
    EXPECT_GT(filling->Gauge(), low + 0.1f) << "filling";
    EXPECT_LT(filling->Gauge(), 0.85f) << "not yet full";
    const std::optional<View> full = Until(window, 10s, [](const View& v) { return v.Gauge() > 0.9f; });
    ASSERT_TRUE(full && full->Gauge() > 0.9f) << "the gauge did not fill again";
    const double refill = std::chrono::duration<double>(Clock::now() - drainedAt).count();
    EXPECT_GT(refill, 2.5) << "over about five seconds";
    EXPECT_LT(refill, 9.0) << "over about five seconds";

    // The speed potion, past the floor button, which puts out a potion above the spawner.
    {
        const std::optional<View> unpressed = Look(window);
        ASSERT_TRUE(unpressed);
        EXPECT_EQ(unpressed->BlueAtSpawn(), 0) << "a potion before the press";
    }
    ASSERT_EQ(Name(WalkUntil(window, Held::Blue)), std::string("blue"));
    const std::optional<View> spawned = Look(window);
    ASSERT_TRUE(spawned);
    // The glass of a speed potion half a unit across covers about a sixth of its square.
    EXPECT_GT(spawned->BlueAtSpawn(), spawned->MainScale() * spawned->MainScale() / 40)
        << "no potion appeared above the spawner";
    EXPECT_TRUE(UseItem(window)) << "the blue potion was not used";

    // The double jump lifts the player at once.
    ASSERT_EQ(Name(WalkUntil(window, Held::Yellow)), std::string("yellow"));
    const std::optional<View> resting = Look(window);
    ASSERT_TRUE(resting);
    const int restingTop = resting->HoodTop();
    ASSERT_GE(restingTop, 0) << "player 1 does not show";
    TestKit::FocusGameWindow(window);
    Tap("e", 120ms);
    int highest = restingTop;
    const auto jumpEnd = Clock::now() + 1500ms;
    while (Clock::now() < jumpEnd) {
        if (const std::optional<View> view = Look(window)) {
            const int top = view->HoodTop();
            if (top >= 0 && top < highest)
                highest = top;
        }
    }
    EXPECT_LT(highest, restingTop - 40) << "the yellow potion did not lift the player";
    const std::optional<View> afterJump = Look(window);
    ASSERT_TRUE(afterJump);
    EXPECT_EQ(afterJump->Indicator(), Held::Nothing) << "the yellow potion was not used up";

    // The slow potion is thrown ahead and lands on the wall as its area.
    ASSERT_EQ(Name(WalkUntil(window, Held::Purple)), std::string("purple"));
    const std::optional<View> beforeThrow = Look(window);
    ASSERT_TRUE(beforeThrow);
    EXPECT_TRUE(UseItem(window)) << "the purple potion was not used";
    const std::optional<View> landed =
        Until(window, 4s, [&](const View& v) { return v.Changed(*beforeThrow) > v.AreaPixels() / 2; });
    ASSERT_TRUE(landed);
    EXPECT_GT(landed->Changed(*beforeThrow), landed->AreaPixels() / 2) << "no area showed where the slow potion landed";

    TestKit::CloseGameWindow(window);
    EXPECT_EQ(program.WaitForExit(30s), std::optional<int>(0));
}

} // namespace
} // namespace ZEL
