// The shipped levels played in-process as a person plays them, from their files: player 1 runs
// right and hops, and gets to the finish line of each, while player 2 stands still and is brought
// along by the out-of-bounds check; the first level needs no more than right held and a jump
// every second, and its room west of the start, beyond the pit, is reached by both going west.
#include "Game/Flow/FinishLine.h"
#include "LevelObjectKit.h"

#include <string>
#include <vector>

namespace ZEL {
namespace {

using namespace LevelObjectKit;
using TestKit::Printed;

constexpr int kSpace = 0x20;
constexpr int kAlt = 0x12;
constexpr int kFrames = 60 * 60;

// The only line a player prints in play: its jump.
std::string WithoutJumps(const std::string& printed) {
    std::string kept;
    size_t at = 0;
    while (at < printed.size()) {
        size_t end = printed.find('\n', at);
        end = end == std::string::npos ? printed.size() : end + 1;
        const std::string line = printed.substr(at, end - at);
        if (line != "TAVEN: Called to jump\n")
            kept += line;
        at = end;
    }
    return kept;
}

// How player 1 is driven: the direction held, a jump every second, and what a person adds.
struct Hands {
    int mDirection = 'D';
    bool mJump = true;
    // Player 2 holds its key of the same direction and jumps with player 1.
    bool mBoth = false;
    // A person who runs into something lets go, and hops from where it stands.
    bool mUnstick = false;
    // A skill every two seconds, from the first second on.
    bool mSkill = false;
};

class ShippedLevelsTest : public LevelObjectTest {
protected:
    ShippedLevelsTest() { mLoadsLevel = true; }

    // Keeps the players, which riding a platform takes off the space's top level.
    void Load(const std::string& level) {
        mLoadPrinted = Printed([&] { LoadLevel("./data/jsons/" + level + ".json"); });
        mPlayers[0] = LevelPlayer(0);
        mPlayers[1] = LevelPlayer(1);
        ASSERT_TRUE(mPlayers[0] && mPlayers[1]);
    }
    float X(int index) const { return mPlayers[index]->mTransform->mWorld.mPosition.x; }

    // Drives player 1 until done() holds or the frames run out; the frames it took, or -1.
    template <class Done>
    int Play(const Hands& hands, Done done, int frames = kFrames) {
        int letGo = -100;
        float lastX = X(0);
        int stillSince = 0;
        int result = -1;
        const int secondDirection = hands.mDirection == 'D' ? 'L' : 'J';
        mPlayPrinted = Printed([&] {
            Key(hands.mDirection, true);
            if (hands.mBoth)
                Key(secondDirection, true);
            for (int frame = 0; frame < frames; ++frame) {
                if (hands.mJump && frame % 60 == 0)
                    Key(kSpace, true);
                if (hands.mJump && frame % 60 == 10)
                    Key(kSpace, false);
                if (hands.mBoth && frame % 60 == 0)
                    Key(kAlt, true);
                if (hands.mBoth && frame % 60 == 10)
                    Key(kAlt, false);
                if (hands.mSkill && frame % 120 == 60)
                    Key('Q', true);
                if (hands.mSkill && frame % 120 == 65)
                    Key('Q', false);
                if (hands.mUnstick) {
                    // Pressing against a wall keeps a player falling, and a falling player does not
                    // jump: let go for a moment, jump, and run on.
                    const float x = X(0);
                    stillSince = std::abs(x - lastX) > 0.01f || StateOf(mPlayers[0]) == "Stun" ? frame : stillSince;
                    lastX = x;
                    if (frame - stillSince > 20 && frame - letGo > 60) {
                        letGo = frame;
                        Key(hands.mDirection, false);
                    }
                    if (frame - letGo == 6) {
                        Key(kSpace, true);
                        Key(hands.mDirection, true);
                    }
                    if (frame - letGo == 16)
                        Key(kSpace, false);
                }
                Step();
                if (done()) {
                    result = frame;
                    break;
                }
            }
            Key(hands.mDirection, false);
            Key(secondDirection, false);
            Key(kSpace, false);
            Key(kAlt, false);
        });
        return result;
    }
    FinishLine* Finish() const {
        GameObject* object = LevelObject("Finish Line");
        return object ? object->GetComp<FinishLine>() : nullptr;
    }
    bool Open(const char* door) const {
        GameObject* object = LevelObject(door);
        return object && (GhostFor(object, "Player1") == 1 || !object->GetComp<ZELDoor>()->mClosed);
    }

    Player* mPlayers[2] = {};
    std::string mLoadPrinted;
    std::string mPlayPrinted;
};

TEST_F(ShippedLevelsTest, HoldingRightAndJumpingEverySecondFinishesTheFirstLevel) {
    ASSERT_NO_FATAL_FAILURE(Load("NIVEL_1"));
    ASSERT_EQ(mLoadPrinted, "");
    FinishLine* finish = Finish();
    ASSERT_NE(finish, nullptr);
    // The frames go on for three seconds after the finish, in which the finish line holds the
    // winner and the left-behind player is brought to it.
    float secondFurthest = X(1);
    int won = -1;
    int frame = 0;
    const int frames = Play(Hands(), [&] {
        secondFurthest = std::max(secondFurthest, X(1));
        if (won < 0 && finish->mWinner != 0)
            won = frame;
        ++frame;
        return won >= 0 && frame - won > 180;
    });
    EXPECT_GE(frames, 0) << "player 1 stopped at x " << X(0);
    EXPECT_EQ(finish->mWinner, 1);
    EXPECT_EQ(WithoutJumps(mPlayPrinted), "");
    EXPECT_GT(secondFurthest, 12.0f) << "player 2, left standing behind, was never brought to player 1";
    EXPECT_NEAR(X(1), X(0), 1.0f);
}

// Player 2 starts in player 1's way: holding right alone, player 1 runs through it, and neither
// stops the other nor shoves it over the finish line.
TEST_F(ShippedLevelsTest, HoldingRightAlonePlayerOneRunsThroughPlayerTwoToTheFinish) {
    ASSERT_NO_FATAL_FAILURE(Load("NIVEL_1"));
    ASSERT_LT(X(0), X(1));
    const float secondStart = X(1);
    Hands hands;
    hands.mJump = false;
    bool passed = false;
    const int frames = Play(hands, [&] {
        passed = passed || (X(0) > X(1) + 1.0f && std::abs(X(1) - secondStart) < 0.01f);
        return Finish()->mWinner != 0;
    });
    EXPECT_GE(frames, 0) << "player 1 at " << X(0) << ", player 2 at " << X(1);
    EXPECT_TRUE(passed) << "player 2 was pushed along";
    EXPECT_EQ(Finish()->mWinner, 1);
}

// Going back alone, a player would soon be put where the other stands: both go west together.
TEST_F(ShippedLevelsTest, TheRoomWestOfTheStartIsReachedOverThePitAndItsKeyOpensIt) {
    ASSERT_NO_FATAL_FAILURE(Load("NIVEL_1"));
    Hands hands;
    hands.mDirection = 'A';
    hands.mBoth = true;
    hands.mUnstick = true;
    const int frames = Play(hands, [&] { return X(0) < -25.0f; });
    EXPECT_GE(frames, 0) << "player 1 stopped at x " << X(0) << ", player 2 at " << X(1);
    EXPECT_TRUE(Open("Key Door"));
    EXPECT_EQ(WithoutJumps(mPlayPrinted), "");
}

// Each level is finished by player 1, running right as a person does, with what the level asks of
// it on the way.
TEST_F(ShippedLevelsTest, EveryLevelIsFinishedByARunnerWhoHopsWhereItIsStopped) {
    struct LevelCase {
        const char* level;
        bool skill;
        std::vector<const char*> opened;
    };
    const LevelCase cases[] = {
        {"NIVEL_1", false, {"Gate"}},
        {"NIVEL_2", false, {}},
        {"NIVEL_3", true, {"Challenge Door", "Candy Door"}},
        {"Tutorial", true, {"Gate"}},
    };
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(c.level);
        ASSERT_NO_FATAL_FAILURE(Load(c.level));
        ASSERT_EQ(mLoadPrinted, "");
        FinishLine* finish = Finish();
        ASSERT_NE(finish, nullptr);
        std::vector<bool> opened(c.opened.size(), false);
        Hands hands;
        hands.mUnstick = true;
        hands.mSkill = c.skill;
        const int frames = Play(hands, [&] {
            for (size_t i = 0; i < c.opened.size(); ++i)
                opened[i] = opened[i] || Open(c.opened[i]);
            return finish->mWinner != 0;
        });
        EXPECT_GE(frames, 0) << "player 1 stopped at x " << X(0);
        EXPECT_EQ(finish->mWinner, 1);
        EXPECT_EQ(WithoutJumps(mPlayPrinted), "");
        for (size_t i = 0; i < c.opened.size(); ++i)
            EXPECT_TRUE(opened[i]) << c.opened[i] << " never opened";
    }
}

} // namespace
} // namespace ZEL
