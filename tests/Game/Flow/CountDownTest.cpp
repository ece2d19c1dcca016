// The count-down: what its text shows by the time since it started, how it holds and releases
// the players (gravity and move force), where it looks for them, and what it does without them,
// without their parts, without a text, and when a player starts after it.
#include "Engine/Graphics/Components/TextRenderable.h"
#include "Engine/Logic/LogicSystem.h"
#include "Game/Flow/CountDown.h"
#include "Game/Player/PlayerKit.h"

namespace ZEL {
namespace {

using namespace PlayerKit;
using TestKit::Printed;

testing::AssertionResult Is(const ZEVec2& v, float x, float y) {
    if (v.x == x && v.y == y)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << v.x << ", " << v.y << ") is not (" << x << ", " << y << ")";
}

class CountDownTest : public PlayerTest {
protected:
    // Both players standing still in the air (the count holds them; nothing else moves them).
    void AddPlayers() {
        mOne = Begun("player1", PlayerJson(0, 0), ZEVec2(0, 3));
        mTwo = Begun("player2", PlayerJson(1, 1), ZEVec2(3, 3));
    }
    // The count-down on a text fitted to a box, after the players, as levels place it.
    countDown* AddCountDown(bool withText = true, Space* space = nullptr) {
        space = space ? space : Main();
        GameObject* box = AddObject(space, "Count box", ZEVec3(6, 2, 1), ZEVec2(1.2f, 1.2f));
        GameObject* holder = AddObject(space, "Count", ZEVec3(), ZEVec2(1, 1));
        box->AddChild(holder, true);
        if (withText) {
            mText = holder->AddComp<TextRenderable>();
            mText->mOffsetPos = ZEVec2(-0.6f, -0.4f);
        }
        countDown* count = holder->AddComp<countDown>();
        box->Initialize();
        box->Start();
        TransformPass();
        return count;
    }
    // One update after the given time.
    static void UpdateAfter(countDown* count, double seconds) {
        GetSingleton<FRC>()->mFrameTime = seconds;
        count->Update();
    }
    static ZEVec2 Gravity(const Player* player) { return player->mOwner->GetComp<rigidbody>()->mGravity; }

    Player* mOne = nullptr;
    Player* mTwo = nullptr;
    TextRenderable* mText = nullptr;
};

TEST_F(CountDownTest, TheTextCountsFromFiveToRunByTheTimeSinceStart) {
    struct TextCase {
        double elapsed;
        const char16_t* text;
    };
    const TextCase cases[] = {{0.25, u"5"}, {0.5, u"5"}, {0.75, u"4"}, {1.5, u"4"}, {2.0, u"3"},  {3.0, u"2"},
                              {3.5, u"2"},  {4.0, u"1"}, {4.5, u"1"},  {4.75, u"RUN!"}, {5.0, u"RUN!"}};
    AddPlayers();
    for (const TextCase& c : cases) {
        countDown* count = AddCountDown();
        EXPECT_EQ(mText->mText, u"3") << "what Start shows";
        EXPECT_FLOAT_EQ(mText->mOffsetScale.x, 0.13f);
        EXPECT_FLOAT_EQ(mText->mOffsetScale.y, 0.13f);
        EXPECT_TRUE(mText->mModColor.x == 0 && mText->mModColor.y == 0 && mText->mModColor.z == 0 &&
                    mText->mModColor.w == 1)
            << "opaque black";
        UpdateAfter(count, c.elapsed);
        EXPECT_EQ(mText->mText, c.text) << c.elapsed;
        const bool run = std::u16string(c.text) == u"RUN!";
        EXPECT_FLOAT_EQ(mText->mOffsetScale.x, run ? -0.75f : 0.13f) << c.elapsed;
        EXPECT_FLOAT_EQ(mText->mOffsetScale.y, run ? -0.55f : 0.13f) << c.elapsed;
        EXPECT_TRUE(mText->mEnabled && count->mEnabled) << c.elapsed << ": still counting";
        EXPECT_TRUE(Is(Gravity(mOne), 0, 0)) << c.elapsed;
        Main()->DestroyObject(mText->mOwner->mParent);
        Main()->Update();
    }
}

TEST_F(CountDownTest, PastFiveSecondsThePlayersFallAndRunAgainAndTheTextGoes) {
    AddPlayers();
    mOne->mOwner->GetComp<rigidbody>()->mGravity = ZEVec2(0, -3);
    mTwo->mMoveForce = ZEVec2(0.75f, 0);
    countDown* count = AddCountDown();
    EXPECT_TRUE(Is(Gravity(mOne), 0, 0));
    EXPECT_TRUE(Is(Gravity(mTwo), 0, 0));
    EXPECT_TRUE(Is(mOne->mMoveForce, 0, 0));
    EXPECT_TRUE(Is(mTwo->mMoveForce, 0, 0));

    // Held keys move nobody: the input reaches the players, their force is nothing.
    Key('D', true);
    Key('L', true);
    GetSingleton<FRC>()->mFrameTime = 1.0 / 64.0;
    for (int frame = 0; frame < 320; ++frame)
        Step();
    EXPECT_TRUE(count->mEnabled) << "exactly five seconds: still counting";
    EXPECT_FLOAT_EQ(TransformOf(mOne)->mLocal.mPosition.x, 0.0f);
    EXPECT_FLOAT_EQ(TransformOf(mTwo)->mLocal.mPosition.y, 3.0f);
    // A change during the count is not what the players get back.
    mOne->mMoveForce = ZEVec2(9, 0);
    Step();
    EXPECT_FALSE(count->mEnabled);
    EXPECT_FALSE(mText->mEnabled);
    EXPECT_EQ(mText->mText, u"RUN!");
    EXPECT_TRUE(Is(Gravity(mOne), 0, -1)) << "whatever gravity the body had before";
    EXPECT_TRUE(Is(Gravity(mTwo), 0, -1));
    EXPECT_FLOAT_EQ(mOne->mMoveForce.x, 0.5f) << "the force saved at the freeze";
    EXPECT_FLOAT_EQ(mTwo->mMoveForce.x, 0.75f);
    for (int frame = 0; frame < 30; ++frame)
        Step();
    EXPECT_GT(TransformOf(mOne)->mLocal.mPosition.x, 0.1f) << "the held key runs now";
    EXPECT_LT(TransformOf(mTwo)->mLocal.mPosition.y, 3.0f) << "and the players fall";
    Key('D', false);
    Key('L', false);
}

TEST_F(CountDownTest, ALongFrameJumpsToItsNumberAndTheReleaseComesInTheFirstUpdatePastFive) {
    AddPlayers();
    countDown* count = AddCountDown();
    UpdateAfter(count, 3.2);
    EXPECT_EQ(mText->mText, u"2");
    UpdateAfter(count, 2.0);
    EXPECT_FALSE(count->mEnabled);
    EXPECT_FALSE(mText->mEnabled);
    EXPECT_TRUE(Is(Gravity(mOne), 0, -1));
}

TEST_F(CountDownTest, PlayersAreLookedForAmongTheTopLevelObjectsOfMainElseOfTheFirstSpace) {
    // No "Main": the first space holds them.
    mMain = AddSpace("Level", 10);
    AddCamera(mMain);
    AddPlayers();
    countDown* count = AddCountDown();
    EXPECT_EQ(count->mPlayerOne, mOne->mOwner);
    EXPECT_EQ(count->mPlayerTwo, mTwo->mOwner);
    EXPECT_TRUE(Is(Gravity(mOne), 0, 0));

    // A "Main" later in the file wins, and it holds no players: nobody is held.
    Space* main = AddSpace("Main", 5);
    countDown* elsewhere = AddCountDown(true, main);
    EXPECT_EQ(elsewhere->mPlayerOne, nullptr);
    EXPECT_EQ(mText->mText, u"") << "the text is left alone";
    UpdateAfter(elsewhere, 6.0);
    EXPECT_EQ(mText->mText, u"");
    EXPECT_TRUE(elsewhere->mEnabled);
}

TEST_F(CountDownTest, WithoutASecondPlayerNobodyIsHeldAndNothingIsShown) {
    mOne = Begun("player1", PlayerJson(0, 0), ZEVec2(0, 3));
    // Below the top level, a "player2" is not found.
    mOne->mOwner->AddChild(AddObject(Main(), "player2", ZEVec3(), ZEVec2(1, 1)), true);
    const std::string printed = Printed([&] { AddCountDown(); });
    EXPECT_EQ(printed, "");
    EXPECT_TRUE(Is(Gravity(mOne), 0, -1));
    EXPECT_FLOAT_EQ(mOne->mMoveForce.x, 0.5f);
    countDown* count = mText->mOwner->GetComp<countDown>();
    UpdateAfter(count, 6.0);
    EXPECT_EQ(mText->mText, u"");
    EXPECT_TRUE(mText->mEnabled);
}

TEST_F(CountDownTest, APlayerWithoutBodyOrPlayerIsReportedAndNobodyIsHeld) {
    mOne = Begun("player1", PlayerJson(0, 0), ZEVec2(0, 3));
    GameObject* statue = AddObject(Main(), "player2", ZEVec3(3, 3, 0), ZEVec2(1, 1));
    Begin(statue);
    const std::string printed = Printed([&] { AddCountDown(); });
    EXPECT_NE(printed.find("countDown of \"Count\": \"player2\" has no rigidbody; nobody is held"), std::string::npos)
        << printed;
    EXPECT_NE(printed.find("\"player2\" has no Player"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("player1"), std::string::npos) << printed;
    EXPECT_TRUE(Is(Gravity(mOne), 0, -1));
    EXPECT_FLOAT_EQ(mOne->mMoveForce.x, 0.5f);
}

TEST_F(CountDownTest, WithoutATextThePlayersAreHeldAndReleasedOnceOnTime) {
    AddPlayers();
    countDown* count = AddCountDown(false);
    EXPECT_TRUE(Is(Gravity(mTwo), 0, 0));
    UpdateAfter(count, 4.9);
    EXPECT_TRUE(Is(Gravity(mTwo), 0, 0));
    UpdateAfter(count, 0.2);
    EXPECT_TRUE(Is(Gravity(mTwo), 0, -1));
    EXPECT_FALSE(count->mEnabled);
    // What the game changes afterwards stays: the logic pass steps the count no more.
    mTwo->mOwner->GetComp<rigidbody>()->mGravity = ZEVec2(0, -4);
    mTwo->mMoveForce = ZEVec2(2, 0);
    GetSingleton<LogicSystem>()->FrameUpdatePass();
    EXPECT_TRUE(Is(Gravity(mTwo), 0, -4));
    EXPECT_TRUE(Is(mTwo->mMoveForce, 2, 0));
}

TEST_F(CountDownTest, APlayerStartedAfterTheCountIsFreeDuringItAndGetsTheSavedForce) {
    mOne = Begun("player1", PlayerJson(0, 0), ZEVec2(0, 3));
    GameObject* late = MakePlayer("player2", PlayerJson(1, 1), ZEVec2(3, 3));
    late->Initialize();
    mTwo = late->GetComp<Player>();
    mTwo->mMoveForce = ZEVec2(0.25f, 0);
    rigidbody* body = late->GetComp<rigidbody>();
    body->mInitialGravity = ZEVec2(0, -2);
    countDown* count = AddCountDown();
    late->Start();
    TransformPass();
    EXPECT_TRUE(Is(mOne->mMoveForce, 0, 0));
    EXPECT_TRUE(Is(Gravity(mOne), 0, 0));
    EXPECT_FLOAT_EQ(mTwo->mMoveForce.x, 0.5f) << "its own Start gave it its base force back";
    // Starting its machines leaves any platform, which gives the body its file's gravity back.
    EXPECT_TRUE(Is(Gravity(mTwo), 0, -2));
    UpdateAfter(count, 5.5);
    EXPECT_FLOAT_EQ(mTwo->mMoveForce.x, 0.25f) << "the force it had when the count began";
    EXPECT_TRUE(Is(Gravity(mTwo), 0, -1));
}

TEST_F(CountDownTest, StartedAgainWhileCountingItKeepsTheForcesToGiveBack) {
    AddPlayers();
    countDown* count = AddCountDown();
    UpdateAfter(count, 1.0);
    count->Start();
    UpdateAfter(count, 4.5);
    EXPECT_FALSE(count->mEnabled);
    EXPECT_FLOAT_EQ(mOne->mMoveForce.x, 0.5f);
    EXPECT_FLOAT_EQ(mTwo->mMoveForce.x, 0.5f);
}

} // namespace
} // namespace ZEL
