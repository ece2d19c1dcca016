// The first level's doors, buttons, key and candies as it ships: they start quietly and tie up as
// the level's first frames run, the gate on the way to the finish line opens to its floor button,
// and the room west of the start opens as its key, candies and buttons are taken.
#include "Game/Flow/FinishLine.h"
#include "LevelObjectKit.h"

#include <cmath>

namespace ZEL {
namespace {

using namespace LevelObjectKit;
using TestKit::Printed;

constexpr int kSpace = 0x20;

class Nivel1Test : public LevelObjectTest {
protected:
    Nivel1Test() { mLoadsLevel = true; }
    void SetUp() override {
        LevelObjectTest::SetUp();
        if (!mStarted)
            return;
        mPrinted = Printed([this] { LoadLevel(); });
        mHeard.Listen(mScene->FindSpace("Main"));
    }
    template <class T>
    T* On(const char* object) const {
        GameObject* found = LevelObject(object);
        return found ? found->GetComp<T>() : nullptr;
    }
    // Puts the player on the object, lets a frame see the touch, and takes it back to where it was.
    void Visit(int index, const char* object) {
        GameObject* player = LevelObject(index == 0 ? "player1" : "player2");
        GameObject* target = LevelObject(object);
        ASSERT_TRUE(player && target) << object;
        const ZEVec3 back = player->GetComp<TransformComp>()->mLocal.mPosition;
        const ZEVec3 at = target->GetComp<TransformComp>()->mLocal.mPosition;
        Teleport(player, at.x, at.y - 0.5f);
        Step();
        Teleport(player, back.x, back.y);
    }
    std::string mPrinted;
};

TEST_F(Nivel1Test, TheLevelsUnlockersAndDoorsStartQuietlyAndTieUpInTheFirstFrames) {
    EXPECT_EQ(mPrinted, "");
    Step(2);
    EXPECT_EQ(ColourOf(LevelObject("Door P1")), (std::vector<float>{1, 0, 0, 1}));
    EXPECT_EQ(ColourOf(LevelObject("Button P1")), (std::vector<float>{1, 0, 0, 1}));
    EXPECT_EQ(ColourOf(LevelObject("Door P2")), (std::vector<float>{0, 0, 0.5f, 1}));
    EXPECT_EQ(ColourOf(LevelObject("Gate Button")), (std::vector<float>{1, 1, 1, 1})) << "untied";
    EXPECT_EQ(On<ZELButton>("Button P2")->mDoorObject, LevelObject("Door P2"));

    PickUpCh* candies = On<PickUpCh>("Candy Chest");
    ASSERT_NE(candies, nullptr);
    EXPECT_EQ(candies->mIndex, 999);
    ASSERT_EQ(candies->mPickUps.size(), 4u);
    EXPECT_EQ(candies->mPerPlayerTarget, 2);
    EXPECT_EQ(candies->mRemaining, (std::map<int32_t, int32_t>{{0, 2}, {1, 2}}));
    ASSERT_EQ(candies->mCurrentPickUp, LevelObject("Candy 0"));
    const float shownY = candies->mCurrentPickUp->GetComp<TransformComp>()->mLocal.mPosition.y;
    EXPECT_TRUE(std::fabs(shownY + 0.5f) < 1e-4f || std::fabs(shownY - 0.8f) < 1e-4f) << shownY;
    for (const char* hidden : {"Candy 1", "Candy 2", "Candy 3"})
        EXPECT_FALSE(On<SkeletonRenderable>(hidden)->mEnabled) << hidden;

    for (const char* door : {"Gate", "Key Door", "Candy Door"})
        EXPECT_TRUE(On<ZELDoor>(door)->mClosed) << door;
    for (const char* door : {"Gate", "Key Door", "Candy Door", "Door P1", "Door P2"}) {
        EXPECT_EQ(GhostFor(LevelObject(door), "Player1"), 0) << door;
        EXPECT_EQ(GhostFor(LevelObject(door), "Player2"), 0) << door;
    }
}

// As the whole program's run does it: D held, and a hop over the second player, who stands in the
// way, whenever the first comes up behind it.
TEST_F(Nivel1Test, HoldingDTheFirstPlayerCrossesTheButtonPassesTheGateAndWins) {
    Player* first = LevelPlayer(0);
    Player* second = LevelPlayer(1);
    ZELDoor* gate = On<ZELDoor>("Gate");
    FinishLine* finish = On<FinishLine>("Finish Line");
    ASSERT_TRUE(first && second && gate && finish);
    const float gateX = X(gate->mOwner);
    Key('D', true);
    bool openedBeforePassing = false;
    int hop = -100;
    for (int frame = 0; frame < 900 && finish->mWinner == 0; ++frame) {
        const float gap = second->LocalPosition().x - first->LocalPosition().x;
        if (gap > 0 && gap < 1.6f && frame - hop > 60) {
            Key(kSpace, true);
            hop = frame;
        }
        if (frame - hop == 18)
            Key(kSpace, false);
        Step();
        if (first->LocalPosition().x < gateX && !gate->mClosed)
            openedBeforePassing = true;
    }
    Key('D', false);
    EXPECT_TRUE(openedBeforePassing);
    EXPECT_GT(first->LocalPosition().x, gateX);
    EXPECT_EQ(finish->mWinner, 1);
    bool pressed = false;
    for (const Heard::Unlock& unlock : mHeard.mUnlocks)
        pressed = pressed || (unlock.mName == "Gate Button" && unlock.mPlayer == 0);
    EXPECT_TRUE(pressed) << "the first player crossed the button";
}

TEST_F(Nivel1Test, TheRoomWestOfTheStartOpensToItsKeyCandiesButtonsAndASkill) {
    Step(2);
    Visit(0, "Key");
    EXPECT_FALSE(On<ZELDoor>("Key Door")->mClosed);
    EXPECT_TRUE(LevelObject("Key") == nullptr || LevelObject("Key")->mDestroyed);

    PickUpCh* candies = On<PickUpCh>("Candy Chest");
    for (int taker : {0, 1, 0, 1}) {
        ASSERT_NE(candies->mCurrentPickUp, nullptr);
        Visit(taker, candies->mCurrentPickUp->mName.c_str());
        Step();
    }
    GameObject* candyDoor = LevelObject("Candy Door");
    EXPECT_EQ(GhostFor(candyDoor, "Player1"), 1);
    EXPECT_EQ(GhostFor(candyDoor, "Player2"), 1);
    EXPECT_TRUE(candies->mPickUps.empty());

    Visit(1, "Button P1");
    EXPECT_EQ(GhostFor(LevelObject("Door P1"), "Player1"), 0) << "the first player's button ignores the second";
    Visit(0, "Button P1");
    EXPECT_EQ(GhostFor(LevelObject("Door P1"), "Player1"), 1);
    EXPECT_EQ(GhostFor(LevelObject("Door P1"), "Player2"), 0);
    Visit(1, "Button P2");
    EXPECT_EQ(GhostFor(LevelObject("Door P2"), "Player2"), 1);

    EXPECT_TRUE(LevelObject("Skill Wall")->mEnabled);
    Key('Q', true);
    Step();
    Key('Q', false);
    EXPECT_FALSE(LevelObject("Skill Wall")->mEnabled);
}

} // namespace
} // namespace ZEL
