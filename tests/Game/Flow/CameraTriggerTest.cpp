// Camera triggers: the fade of a player's camera to the trigger's width and offset on entry and
// back on exit, one entry however long the contact lasts, the records other triggers' messages
// keep, the fade back to another trigger's settings, and what the trigger leaves alone.
#include "Game/Flow/CameraController.h"
#include "Game/Flow/CameraTrigger.h"
#include "Game/Level/OutOfBounds.h"
#include "Game/Player/PlayerKit.h"

#include <cmath>

namespace ZEL {
namespace {

using namespace PlayerKit;
using TestKit::Printed;

// Every CameraTriggerActivated sent under a space, in order.
struct Sent {
    // The dispatcher is handed this object's own address, so a Sent has to stay where it was
    // built, and its destructor takes the handler off again before the test's locals are gone.
    explicit Sent(Space* space) : mSpace(space) { Dispatcher()->Subscribe(space, this, &Sent::On); }
    ~Sent() { Dispatcher()->Unsubscribe(mSpace, &Sent::On); }
    // Stores a copy, since the tests send messages that live on the stack and read the values back
    // long after the send has returned.
    void On(CameraTriggerActivated* message) { mMessages.push_back(*message); }
    std::vector<CameraTriggerActivated> mMessages;
    Space* mSpace;
};

// Gives the tests two cameras with controllers and two bare player objects, then drives a trigger
// by sending it contact messages. Nothing here has to overlap a trigger, so where the players
// stand does not matter.
class CameraTriggerTest : public PlayerTest {
protected:
    // Leaves both arrays null when the base fixture did not start. Otherwise index 0 and 1 tie a
    // controller to the player of the same index, which is how a fade for one player can be told
    // from the other's camera.
    void SetUp() override {
        PlayerTest::SetUp();
        if (!mStarted)
            return;
        for (int index = 0; index < 2; ++index) {
            GameObject* object = AddObject(Main(), "Camera", ZEVec3(0, 0, 20), ZEVec2(1, 1));
            object->AddComp<Camera>();
            auto* controller = object->AddComp<cameraController>();
            controller->FromJson({{"editor?", false}, {"Index", index}});
            Begin(object);
            // Set before the first Step, because the trigger takes its default zoom from the width
            // the cameras are announced with. Both cameras start at 24 wide, and 24 by 9 has the
            // 320 to 120 shape checked later.
            object->GetComp<Camera>()->mViewRect = ZEVec2(24, 9);
            mControllers[index] = controller;
            // Stands for a player: the trigger only asks the touching object for its Player.
            mPlayers[index] = AddObject(Main(), index == 0 ? "player1" : "player2", ZEVec3(0, 0, 0), ZEVec2(1, 1));
            mPlayers[index]->AddComp<Player>()->mPlayerIndex = index;
        }
    }

    // The x of the scale is the width a fade on entry heads for, so a scale of (12, 4.5) narrows a
    // camera from 24 to 12. The keys are read before the object begins. A Step has to follow
    // before Enter has an effect, since the trigger ignores players whose camera has not been
    // announced.
    CameraTrigger* AddTrigger(ZEVec2 at, ZEVec2 scale, const json& keys = {{"FadeVel", 6.0}}) {
        GameObject* object = AddObject(Main(), "CameraTrigger", ZEVec3(at, 0), scale);
        auto* trigger = object->AddComp<CameraTrigger>();
        trigger->FromJson(keys);
        Begin(object);
        return trigger;
    }

    // Sends the contact straight to the trigger's object, as if the player had touched it. No
    // contact ends by itself afterwards, so a test has to call Exit to take the player out.
    void Enter(CameraTrigger* trigger, int player) {
        collisionEnter contact;
        contact.otherObject = mPlayers[player];
        Dispatcher()->SendMessage(trigger->mOwner, &contact);
    }
    void Exit(CameraTrigger* trigger, int player) {
        collisionExit contact;
        contact.otherObject = mPlayers[player];
        Dispatcher()->SendMessage(trigger->mOwner, &contact);
    }

    // Steps until the trigger has no fade left; the frames it took, or -1 past the limit.
    int FadeFrames(CameraTrigger* trigger, int limit = 600) {
        // Steps before it looks, so the result is at least 1 even when nothing was pending. A fade
        // that never ends gives -1, which fails the lower bounds the callers check.
        for (int frame = 1; frame <= limit; ++frame) {
            Step();
            if (trigger->mPending.empty())
                return frame;
        }
        return -1;
    }

    float Width(int player) const { return mControllers[player]->mCamera->mViewRect.x; }
    // Drops z, as the cameras sit at z 20 and the tests compare just the place in the plane.
    ZEVec2 CameraAt(int player) const {
        const ZEVec3& p = mControllers[player]->mOwner->GetComp<TransformComp>()->mLocal.mPosition;
        return ZEVec2(p.x, p.y);
    }

    cameraController* mControllers[2] = {};
    GameObject* mPlayers[2] = {};
};

// Repeats the enter message for ten frames, as a lasting contact would. Were every repeat a new
// entry, the pending list would grow and the fade would run several steps a frame. Ten steps of
// 0.1 bring the width from 24 to about 23, far from 12, so the fade is still pending at the end.
TEST_F(CameraTriggerTest, StandingInTheTriggerIsOneEntry) {
    CameraTrigger* trigger = AddTrigger(ZEVec2(5, 1), ZEVec2(12, 4.5f));
    Step();
    Sent sent(mMain);
    for (int frame = 0; frame < 10; ++frame) {
        Enter(trigger, 0);
        Step();
    }
    EXPECT_EQ(trigger->mPending, std::vector<int32_t>{0});
    EXPECT_TRUE(trigger->mEntered[0] && trigger->mInside[0]);
    EXPECT_EQ(sent.mMessages.size(), 10u) << "one fade step a frame";
    EXPECT_TRUE(trigger->mPending.size() == 1 && !trigger->mEntered[1]) << "the other player is not touched";
}

TEST_F(CameraTriggerTest, FadeTakesTheCameraFromTwentyFourToTwelveInTwoSecondsAndBackOnLeaving) {
    // Twelve units at 6 a second take two seconds, or 120 frames. One frame more is allowed
    // because repeated subtraction of 0.1 in floats may stop just short of 12.
    CameraTrigger* trigger =
        AddTrigger(ZEVec2(5, 1), ZEVec2(12, 4.5f), {{"FadeVel", 6.0}, {"OfSet.x", 2.0}, {"OfSet.y", 1.0}});
    Step();
    ASSERT_EQ(trigger->mDefaultZoom, 24.0f) << "the width the cameras were announced with";
    Sent sent(mMain);
    Enter(trigger, 0);
    const int frames = FadeFrames(trigger);
    EXPECT_GE(frames, 120);
    EXPECT_LE(frames, 121);
    ASSERT_GE(sent.mMessages.size(), 2u);
    // Skips the last two messages, which need not lie on the even 0.1 slope because the fade ends
    // by landing exactly on its target. Writing i + 2 on the left also keeps the unsigned size
    // from wrapping below zero.
    for (size_t i = 0; i + 2 < sent.mMessages.size(); ++i) {
        const CameraTriggerActivated& m = sent.mMessages[i];
        EXPECT_TRUE(m.mActive && m.mFixed && !m.mByHeight);
        EXPECT_EQ(m.mPlayerIndex, 0);
        EXPECT_EQ(m.mTrigger, trigger->mOwner);
        EXPECT_NEAR(m.mWidth, 24.0f - 0.1f * static_cast<float>(i + 1), 1e-3) << "6 a second at 60 frames";
    }
    const CameraTriggerActivated& last = sent.mMessages.back();
    EXPECT_EQ(last.mWidth, 12.0f);
    EXPECT_EQ(last.mOffset.x, 2.0f);
    EXPECT_EQ(last.mOffset.y, 1.0f);
    EXPECT_EQ(Width(0), 12.0f);
    EXPECT_EQ(Width(1), 24.0f);
    // The height follows the width in the ratio 120 to 320, so a width of 12 gives 4.5.
    EXPECT_NEAR(mControllers[0]->mCamera->mViewRect.y, 12.0f * 120 / 320, 1e-5);
    EXPECT_EQ(mControllers[0]->mTriggerOffset.x, 2.0f);
    // The camera sits at the trigger's own (5, 1), not at (7, 2): the offset is handed to the
    // controller and is not added to the place where the camera is held.
    EXPECT_TRUE(CameraAt(0).x == 5.0f && CameraAt(0).y == 1.0f) << "held at the trigger";

    // Cleared so that the checks below see the messages of the way back alone. That way covers the
    // same 12 units and so takes the same 120 frames.
    sent.mMessages.clear();
    Exit(trigger, 0);
    const int back = FadeFrames(trigger);
    EXPECT_GE(back, 120);
    EXPECT_LE(back, 121);
    ASSERT_FALSE(sent.mMessages.empty());
    EXPECT_EQ(sent.mMessages.back().mWidth, 24.0f);
    EXPECT_EQ(sent.mMessages.back().mOffset.x, 0.0f);
    EXPECT_EQ(sent.mMessages.back().mOffset.y, 0.0f);
    EXPECT_TRUE(sent.mMessages.back().mFixed) << "\"mFixed\" holds the camera on the way back too";
    EXPECT_EQ(Width(0), 24.0f);
    EXPECT_TRUE(mControllers[0]->mFixed);
    EXPECT_TRUE(CameraAt(0).x == 5.0f && CameraAt(0).y == 1.0f);
    EXPECT_FALSE(trigger->mInside[0] || trigger->mEntered[0]);
}

// The first exit queues player 0 for the fade back and raises a guard. The two exits after it, one
// of them from a player who never entered, add nothing until an entry lifts the guard.
TEST_F(CameraTriggerTest, AfterAnExitFurtherExitsWaitForAnEntry) {
    CameraTrigger* trigger = AddTrigger(ZEVec2(0, 0), ZEVec2(12, 4.5f));
    Step();
    Enter(trigger, 0);
    FadeFrames(trigger);
    Exit(trigger, 0);
    Exit(trigger, 1);
    Exit(trigger, 0);
    EXPECT_EQ(trigger->mPending, std::vector<int32_t>{0});
    FadeFrames(trigger);
    Enter(trigger, 1);
    Exit(trigger, 1);
    // The entry's item leaves the pending list when its fade ends, and no frame has run since, so
    // the exit adds a second item for the same player. The extra parentheses keep the comma in the
    // braces from splitting the macro's arguments.
    EXPECT_EQ(trigger->mPending, (std::vector<int32_t>{1, 1})) << "an exit before the fade ends steps it twice";
}

// A message from another trigger flips the watcher's record for that player instead of setting it,
// so whether the record is on depends on how many messages have come. Messages count just when
// they come from the trigger heard first.
TEST_F(CameraTriggerTest, AnotherTriggersMessagesToggleItsRecordOnlyTheFirstOneCounts) {
    CameraTrigger* first = AddTrigger(ZEVec2(0, 0), ZEVec2(12, 4.5f));
    CameraTrigger* watcher = AddTrigger(ZEVec2(20, 0), ZEVec2(30, 4.5f));
    CameraTrigger* third = AddTrigger(ZEVec2(40, 0), ZEVec2(18, 4.5f));
    Step();
    Sent sent(mMain);
    Enter(first, 0);
    for (int frame = 1; frame <= 5; ++frame) {
        Step();
        const size_t fromFirst = sent.mMessages.size();
        // While the first trigger is the sole sender, an odd number of messages means on: after
        // messages 1, 3 and 5 the record is true, after 2 and 4 it is false.
        EXPECT_EQ(watcher->mOtherActive[0], fromFirst % 2 == 1) << "frame " << frame;
    }
    ASSERT_EQ(watcher->mOtherTriggers[0].size(), 1u);
    EXPECT_EQ(watcher->mOtherTriggers[0].count(first->mOwner), 1u);
    EXPECT_FALSE(watcher->mOtherActive[1]) << "kept per player";

    // The third trigger is heard, and left out of the watcher's record.
    const bool before = watcher->mOtherActive[0];
    // The first trigger is still fading, so the next frame brings messages from both. If the
    // third's message counted too, the two flips would cancel out and the record would look
    // unchanged.
    Enter(third, 0);
    Step();
    EXPECT_EQ(watcher->mOtherTriggers[0].count(third->mOwner), 0u);
    // The first trigger's step of this frame flipped it once more.
    EXPECT_EQ(watcher->mOtherActive[0], !before);

    // Entering while the record is on only tells the others where it is.
    if (!watcher->mOtherActive[0]) {
        // One more message from the first trigger flips the record back on, which the entry below
        // depends on.
        Step();
        ASSERT_TRUE(watcher->mOtherActive[0]);
    }
    sent.mMessages.clear();
    // The reply comes within the send itself, with no Step. It is marked inactive, carries the
    // watcher's own width of 30, and leaves no fade pending.
    Enter(watcher, 0);
    EXPECT_TRUE(watcher->mPending.empty());
    ASSERT_EQ(sent.mMessages.size(), 1u);
    EXPECT_FALSE(sent.mMessages[0].mActive);
    EXPECT_EQ(sent.mMessages[0].mTrigger, watcher->mOwner);
    EXPECT_EQ(sent.mMessages[0].mWidth, 30.0f);
}

// Covers the way back when another trigger has spoken while the player was inside: the saved
// message supplies the position and the fixed flag, and the fade is over after a single frame with
// two messages.
TEST_F(CameraTriggerTest, FadeBackToAnotherTriggersSavedSettingsEndsInOneStep) {
    CameraTrigger* trigger = AddTrigger(ZEVec2(3, 0), ZEVec2(12, 4.5f), {{"FadeVel", 6.0}, {"OfSet.x", 2.0}});
    // Has no CameraTrigger component, so it sends nothing by itself and just serves as the sender
    // named in the message below.
    GameObject* other = AddObject(Main(), "CameraTrigger", ZEVec3(9, 9, 0), ZEVec2(40, 15));
    Step();
    Enter(trigger, 0);
    FadeFrames(trigger);
    ASSERT_EQ(Width(0), 12.0f);
    // Another trigger's word while the player is inside is saved to go back to; its width is far
    // beyond what one step of the way back reaches.
    CameraTriggerActivated word;
    word.mActive = false;
    word.mTrigger = other;
    word.mPlayerIndex = 0;
    word.mPosition = ZEVec3(9, 9, 0);
    word.mWidth = 40;
    word.mHeight = 15;
    word.mByHeight = false;
    word.mFixed = false;
    Dispatcher()->SendMessage(mMain, &word);
    // The message is saved because player 0 is inside, and as the first one from another trigger
    // it also flips the record from off to on.
    ASSERT_TRUE(trigger->mSavedReturn[0]);
    ASSERT_TRUE(trigger->mOtherActive[0]);

    Sent sent(mMain);
    Exit(trigger, 0);
    EXPECT_TRUE(trigger->mReturning[0]);
    Step();
    EXPECT_TRUE(trigger->mPending.empty()) << "the fade back ends after its first step";
    EXPECT_FALSE(trigger->mReturning[0]);
    ASSERT_EQ(sent.mMessages.size(), 2u);
    // The trigger's 12 plus the whole velocity of 6 gives 18. An ordinary step would add 0.1, the
    // share of one frame.
    EXPECT_EQ(sent.mMessages[0].mWidth, 18.0f) << "the trigger's width and a step of the fade velocity";
    EXPECT_EQ(sent.mMessages[1].mWidth, 12.0f) << "then where the fade heads";
    EXPECT_EQ(sent.mMessages[1].mOffset.x, 2.0f);
    for (const CameraTriggerActivated& m : sent.mMessages) {
        EXPECT_TRUE(m.mActive);
        EXPECT_FALSE(m.mFixed) << "the saved message's";
        EXPECT_EQ(m.mPosition.x, 9.0f);
    }
    EXPECT_FALSE(mControllers[0]->mFixed) << "the camera is not held";
    // Five more frames bring no further message, so the fade has really ended and is not merely
    // paused.
    Step(5);
    EXPECT_EQ(sent.mMessages.size(), 2u);
}

// Four cases have to leave no trace: a contact before any camera is announced, a player with index
// 2, an object without a Player, and a message for player 7.
TEST_F(CameraTriggerTest, PlayersTheTriggerCannotServeAreIgnored) {
    CameraTrigger* early = AddTrigger(ZEVec2(0, 0), ZEVec2(12, 4.5f));
    Enter(early, 0);
    EXPECT_TRUE(early->mPending.empty()) << "no camera announced yet";
    EXPECT_FALSE(early->mInside[0]);
    Step();

    GameObject* third = AddObject(Main(), "player3", ZEVec3(0, 0, 0), ZEVec2(1, 1));
    third->AddComp<Player>()->mPlayerIndex = 2;
    GameObject* crate = AddObject(Main(), "crate", ZEVec3(0, 0, 0), ZEVec2(1, 1));
    for (GameObject* object : {third, crate}) {
        collisionEnter contact;
        contact.otherObject = object;
        Dispatcher()->SendMessage(early->mOwner, &contact);
        collisionExit leaving;
        leaving.otherObject = object;
        Dispatcher()->SendMessage(early->mOwner, &leaving);
    }
    CameraTriggerActivated stray;
    stray.mTrigger = crate;
    stray.mPlayerIndex = 7;
    Dispatcher()->SendMessage(mMain, &stray);
    Step(3);
    EXPECT_TRUE(early->mPending.empty());
    EXPECT_FALSE(early->mExitGuard) << "an ignored exit does not hold back the next one";
    // Uses count because indexing a map would create the very entry whose absence is checked.
    EXPECT_EQ(early->mInside.count(2), 0u);
    EXPECT_EQ(early->mOtherTriggers.count(7), 0u);
}

// The entry sets the first two flags. The other two are set by hand, since they would otherwise
// need a second trigger's messages, and the test is just about the announcement clearing all four.
TEST_F(CameraTriggerTest, EachPlayersAnnouncementClearsItsRecords) {
    CameraTrigger* trigger = AddTrigger(ZEVec2(0, 0), ZEVec2(12, 4.5f));
    Step();
    Enter(trigger, 1);
    trigger->mOtherActive[1] = true;
    trigger->mSavedReturn[1] = true;
    getPlayer announcement;
    announcement.mPlayerObject = mPlayers[1];
    Dispatcher()->SendMessage(mMain, &announcement);
    EXPECT_FALSE(trigger->mEntered[1] || trigger->mInside[1] || trigger->mOtherActive[1] || trigger->mSavedReturn[1]);
}

TEST_F(CameraTriggerTest, KeysAreReadWhenPresentAndTheAxisIsWrittenButNeverRead) {
    // Built without an object, so reading and writing the keys must not depend on an owner.
    CameraTrigger trigger;
    std::string printed = Printed([&] { trigger.FromJson({{"Editing X axis", false}, {"OfSet.y", -1.5}}); });
    EXPECT_EQ(printed, "");
    EXPECT_TRUE(trigger.mEditingXAxis);
    EXPECT_TRUE(trigger.mFixed);
    EXPECT_EQ(trigger.mFadeVelocity, 6.0f);
    EXPECT_EQ(trigger.mOffset.y, -1.5f);
    // A second read changes just the keys it is given, so the y offset of -1.5 from the first read
    // survives into the written result. The numbers used are exact in a float and therefore
    // compare equal to the doubles in the expected json.
    trigger.FromJson({{"mFixed", false}, {"OfSet.x", 0.5}, {"FadeVel", 3.0}});
    json written;
    trigger.ToJson(written);
    EXPECT_EQ(written, json({{"Editing X axis", true}, {"mFixed", false}, {"OfSet.x", 0.5}, {"OfSet.y", -1.5},
                             {"FadeVel", 3.0}}));
    const CameraTriggerActivated fresh;
    EXPECT_TRUE(fresh.mActive && fresh.mByHeight && !fresh.mFixed);
    EXPECT_TRUE(fresh.mWidth == 1.0f && fresh.mHeight == 1.0f && fresh.mPlayerIndex == 0 && !fresh.mTrigger);
}

// The first level's trigger, as the level's own contacts drive it.
class FirstLevelTriggerTest : public PlayerTest {
protected:
    // Finds the controller of a player among the direct children of the space "Main", passing over
    // editor cameras, which may carry the same index. Gives null when there is none, so callers
    // check before use.
    cameraController* LevelController(int index) const {
        for (GameObject* object : mScene->FindSpace("Main")->mChildren)
            if (auto* controller = object->GetComp<cameraController>(); controller && !controller->mEditor &&
                                                                        controller->mIndex == index)
                return controller;
        return nullptr;
    }
};

// Moves a real player into and out of the level's trigger, so the enter and exit messages come
// from the level's own contacts and not from the test.
TEST_F(FirstLevelTriggerTest, StandingInTheLevelsTriggerWidensThatPlayersViewWhileItFollowsOn) {
    const std::string printed = Printed([&] {
        LoadLevel();
        Step(2);
    });
    EXPECT_EQ(printed, "");
    // A player standing in the trigger, left of the start, trails the other: the level's
    // out-of-bounds check would move it on, which is not what this test is about.
    for (int index : {0, 1})
        LevelPlayer(index)->mOwner->GetComp<OutOfBounds>()->SetEnabled(false);
    GameObject* zone = LevelObject("CameraTrigger");
    ASSERT_NE(zone, nullptr);
    const float wide = zone->GetComp<TransformComp>()->mLocal.mScale.x;
    cameraController* first = LevelController(0);
    cameraController* second = LevelController(1);
    ASSERT_TRUE(first && second);
    const float width = first->mCamera->mViewRect.x;
    // The test is about widening. With a trigger no wider than the view, the later comparisons
    // would not show that a fade had taken place.
    ASSERT_GT(wide, width);

    Player* player = LevelPlayer(0);
    player->PutAt(zone->GetComp<TransformComp>()->mLocal.mPosition - ZEVec3(0, 1, 0));
    // At 60 frames a second this is four seconds, enough for the fade to finish, which the empty
    // pending list confirms.
    Step(240);
    EXPECT_EQ(first->mCamera->mViewRect.x, wide);
    EXPECT_EQ(second->mCamera->mViewRect.x, width) << "player 2's camera is left alone";
    EXPECT_FALSE(first->mFixed);
    EXPECT_TRUE(zone->GetComp<CameraTrigger>()->mPending.empty());

    // Puts the player outside the trigger, so the lost contact starts the fade back to the width
    // measured before the entry.
    player->PutAt(ZEVec3(0, -1, 0));
    Step(240);
    EXPECT_EQ(first->mCamera->mViewRect.x, width);
    EXPECT_NEAR(first->mOwner->GetComp<TransformComp>()->mLocal.mPosition.x,
                TransformOf(player)->mWorld.mPosition.x + first->mBaseOffset.x, 0.05f)
        << "following its player with the offsets it started with";
}

} // namespace
} // namespace ZEL
