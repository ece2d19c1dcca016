// Buttons and keys: who may press them, what they announce and how often, the pressed time and
// look, the press sound, the machine built in code, and their file key.
#include "Engine/Audio/Emitter.h"
#include "LevelObjectKit.h"
#include "Platform/Audio/Channel.h"

namespace ZEL {
namespace {

using namespace LevelObjectKit;
using TestKit::CountLines;
using TestKit::Printed;

// Started and not paused: an entry waits paused on its channel until played.
bool Playing(const Audio& audio) {
    // These starting values already mean "not playing", so an entry without a channel falls
    // through to false.
    bool playing = false;
    bool paused = true;
    if (audio.mChannel) {
        audio.mChannel->isPlaying(&playing);
        audio.mChannel->getPaused(&paused);
    }
    return playing && !paused;
}

class UnlockerTest : public LevelObjectTest {};

// While the contact lasts, mTimeLeft is held at the full 1.0 and a message goes out for each step.
// Once the player is gone the time runs down, and the look has to go back to "Base" by itself.
TEST_F(UnlockerTest, StandingOnAButtonKeepsItsTimeAndThePressedLookLastsHalfOfItAfterLeaving) {
    AddFloor(0);
    GameObject* player = AddPlayer(0, 2);
    ZELButton* button = AddButton("Button", 2, 1.0f);
    ASSERT_EQ(StateOf(button), "Base");
    for (int frame = 0; frame < 20; ++frame) {
        Step();
        ASSERT_FLOAT_EQ(button->mTimeLeft, 1.0f) << "frame " << frame;
    }
    EXPECT_EQ(StateOf(button), "Pressed");
    EXPECT_EQ(mHeard.mUnlocks.size(), 20u) << "one message for every frame of the contact";

    Teleport(player, 8);
    int frames = 0;
    // The cap of 200 frames keeps a button stuck in "Pressed" from hanging the test; the count
    // then fails the check below.
    while (StateOf(button) == "Pressed" && frames < 200) {
        Step();
        ++frames;
    }
    // The time falls twice a frame: 1 s of "Time on" runs out after 30 frames, and the change
    // asked for then is made at the next step.
    EXPECT_NEAR(frames, 31, 1);
    // Still the 20 of the contact: neither leaving nor the time running out announces anything.
    EXPECT_EQ(mHeard.mUnlocks.size(), 20u);
}

TEST_F(UnlockerTest, EachPlayerOnAnUntiedButtonAnnouncesItsOwnTouchEveryFrame) {
    AddFloor(0);
    AddPlayer(0, -1);
    AddPlayer(1, 1);
    GameObject* object = MakeButton("Wide", 0);
    // Widened to 3 so that the players at -1 and 1 touch it in the same frames.
    object->GetComp<ZELBoxCollider2D>()->mSize = ZEVec2(3, 0.3f);
    Begin(object);
    Step(3);
    // Two players over three steps give 2 x 3 = 6 messages. A button that answered one touch a
    // frame would stop at 3.
    ASSERT_EQ(mHeard.mUnlocks.size(), 6u);
    int byFirst = 0;
    for (const Heard::Unlock& unlock : mHeard.mUnlocks) {
        EXPECT_EQ(unlock.mName, "Wide");
        EXPECT_TRUE(unlock.mIsButton);
        EXPECT_FLOAT_EQ(unlock.mTimeOn, 5.0f);
        // The comparison adds 1 for a message of player 0 and 0 for another, so 3 of the 6 below
        // means an even share.
        byFirst += unlock.mPlayer == 0;
    }
    EXPECT_EQ(byFirst, 3);
}

TEST_F(UnlockerTest, TheTouchPlaysThePressSound) {
    GameObject* player = AddPlayer(0, 0);
    ZELButton* button = AddButton("Button", 5);
    ASSERT_NE(button->mEmitter, nullptr);
    ASSERT_EQ(button->mEmitter->mAudios.size(), 1u);
    const Audio& press = button->mEmitter->mAudios[0];
    EXPECT_EQ(SoundNameOf(press), "Botones que abren puertas");
    EXPECT_EQ(press.mGroupId, "SFX");
    // Checked before the touch, so that the sound found playing afterwards must have been started
    // by it.
    EXPECT_FALSE(Playing(press));
    Touch(button->mOwner, player);
    EXPECT_TRUE(Playing(press));
}

// Being tied means that mDoorObject is set. From then on the button asks the door on that object
// whose touch counts, and the door can answer once its player has been announced to it.
TEST_F(UnlockerTest, ATiedButtonServesOnlyItsDoorsPlayerOnceTheDoorKnowsIt) {
    GameObject* first = AddPlayer(0, -3);
    GameObject* second = AddPlayer(1, -6);
    ZELButton* button = AddButton("B", 0);
    PersonalDoor* door = AddPersonalDoor("Door", "B", 1, 3);
    door->LinkButton();
    ASSERT_EQ(button->mDoorObject, door->mOwner);

    // The door has not heard its player yet: nobody presses the button.
    Touch(button->mOwner, second);
    EXPECT_TRUE(mHeard.mUnlocks.empty());
    EXPECT_FALSE(button->mFired);

    // Both players are announced, so the refusal that follows is the door's choice between them
    // and not a lack of news.
    Announce(first);
    Announce(second);
    Touch(button->mOwner, first);
    EXPECT_TRUE(mHeard.mUnlocks.empty()) << "the other player is ignored";
    EXPECT_FALSE(button->mFired);
    EXPECT_FALSE(Playing(button->mEmitter->mAudios[0]));
    // A change of state is made at the step after it is asked for, so without this step "Base"
    // would prove nothing.
    Step();
    EXPECT_EQ(StateOf(button), "Base") << "nor does its look change";

    // The same touch that was refused at the start now counts; the announcements are what changed
    // in between.
    Touch(button->mOwner, second);
    ASSERT_EQ(mHeard.mUnlocks.size(), 1u);
    EXPECT_EQ(mHeard.mUnlocks[0].mPlayer, 1);
    EXPECT_TRUE(button->mFired);
}

TEST_F(UnlockerTest, ATiedButtonWhoseDoorObjectHasNoPersonalDoorIgnoresEveryone) {
    GameObject* player = AddPlayer(0, -3);
    ZELButton* button = AddButton("B", 0);
    GameObject* plain = AddObject(Main(), "Plain", ZEVec3(0, 0, 0), ZEVec2(1, 1));
    // Set by hand, as no door links this button. The pointer is not null, so the button counts as
    // tied, yet the object has no PersonalDoor to name a player. It must stay silent and not fall
    // back to serving everyone.
    button->mDoorObject = plain;
    Touch(button->mOwner, player);
    EXPECT_TRUE(mHeard.mUnlocks.empty());
}

TEST_F(UnlockerTest, OnlyPlayersPressOrTakeUnlockers) {
    ZELButton* button = AddButton("B", 0);
    ZELKey* key = AddKey("K", 3);
    GameObject* crate = AddObject(Main(), "Crate", ZEVec3(0, 0, 0), ZEVec2(1, 1));
    Touch(button->mOwner, crate);
    Touch(key->mOwner, crate);
    // A contact may carry no other object at all; it has to be ignored like the crate.
    Touch(button->mOwner, nullptr);
    EXPECT_TRUE(mHeard.mUnlocks.empty());
    EXPECT_FALSE(button->mFired);
    EXPECT_FALSE(key->mOwner->mDestroyed);
}

TEST_F(UnlockerTest, AKeyTouchedByBothPlayersInOneFrameAnnouncesOnceAndIsDestroyed) {
    AddFloor(0);
    AddPlayer(0, -1);
    AddPlayer(1, 1);
    ZELKey* key = AddKey("Key", 0);
    GameObject* object = key->mOwner;
    // Wide enough for both players to reach the key in one step, which gives it two contacts
    // before it can be gone.
    object->GetComp<ZELBoxCollider2D>()->mSize = ZEVec2(3, 1);
    Step();
    ASSERT_EQ(mHeard.mUnlocks.size(), 1u);
    EXPECT_EQ(mHeard.mUnlocks[0].mName, "Key");
    EXPECT_FALSE(mHeard.mUnlocks[0].mIsButton);
    EXPECT_FLOAT_EQ(mHeard.mUnlocks[0].mTimeOn, 0.0f);
    EXPECT_TRUE(object->mDestroyed);
    // The players still stand where the key was; two more steps must not bring a late second
    // message.
    Step(2);
    EXPECT_EQ(mHeard.mUnlocks.size(), 1u);
}

TEST_F(UnlockerTest, ThePressSoundIsAddedOnceAndAMissingFileIsSaidOnce) {
    const std::string path = LevelSoundPath("Botones que abren puertas", ".mp3");
    struct SoundCase {
        const char* what;
        int given;             // 0: no emitter, 1: an entry with the sound, 2: an entry without a sound
        const char* soundName;
        size_t entries;
        int lines;
    };
    const SoundCase cases[] = {
        {"no emitter: one is added with the sound", 0, "Botones que abren puertas", 1, 0},
        {"the sound already there", 1, "Botones que abren puertas", 1, 0},
        {"an entry without a sound is \"Not Defined\"", 2, "Botones que abren puertas", 2, 0},
        {"a missing file leaves the new entry empty", 0, "No such press", 1, 1},
    };
    for (const SoundCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The last argument leaves the emitter out, so each case decides below what the button
        // finds when it begins.
        GameObject* object = MakeButton("B", 0, 5.0f, false);
        if (c.given > 0) {
            EmiterComp* emitter = object->AddComp<EmiterComp>();
            emitter->mAudios.emplace_back();
            if (c.given == 1)
                emitter->mAudios.back().SetSound(path.c_str());
        }
        ZELButton* button = object->GetComp<ZELButton>();
        button->mSoundName = c.soundName;
        // The button looks for its emitter and its sound while beginning, so the entries and the
        // name are set before this and the output is caught around it.
        const std::string printed = Printed([&] { Begin(object); });
        EXPECT_EQ(CountLines(printed), c.lines) << printed;
        if (c.lines) {
            EXPECT_NE(printed.find(LevelSoundPath(c.soundName, ".mp3")), std::string::npos) << printed;
        }
        ASSERT_NE(button->mEmitter, nullptr);
        EXPECT_EQ(button->mEmitter, object->GetComp<EmiterComp>());
        ASSERT_EQ(button->mEmitter->mAudios.size(), c.entries);
        // The last entry is the one to look at. In the third case the nameless entry stays first
        // and the press sound is added behind it, which makes two.
        EXPECT_EQ(SoundNameOf(button->mEmitter->mAudios.back()), c.lines ? "Not Defined" : c.soundName);
        Main()->DestroyObject(object);
    }
}

TEST_F(UnlockerTest, TheButtonBuildsItsTwoStatesUnlessItsMachineHoldsTwo) {
    ZELButton fresh;
    ASSERT_EQ(fresh.mBrain.size(), 1u);
    // The machine must point back at the button that holds it.
    EXPECT_EQ(fresh.mBrain[0].mOwner, &fresh);
    fresh.Initialize();
    ASSERT_EQ(fresh.mBrain[0].mStates.size(), 2u);
    EXPECT_EQ(fresh.mBrain[0].mStates[0]->mName, "Base");
    EXPECT_EQ(fresh.mBrain[0].mStates[0]->GetType()->mName, "State_Base");
    EXPECT_EQ(fresh.mBrain[0].mStates[1]->mName, "Pressed");
    EXPECT_EQ(fresh.mBrain[0].mStates[1]->GetType()->mName, "State_Pressed");
    EXPECT_EQ(fresh.mBrain[0].mInitState, fresh.mBrain[0].mStates[0]);
    Logic::State* kept = fresh.mBrain[0].mStates[1];
    fresh.Initialize();
    // Comparing the pointer and not the name shows that the state was kept and not replaced by
    // another "Pressed".
    EXPECT_EQ(fresh.mBrain[0].mStates[1], kept) << "a second Initialize keeps them";
    // The button is a local, so it leaves its system before it goes out of scope.
    fresh.RemoveFromSystem();

    EXPECT_EQ(fresh.GetType()->mParent->mName, "LogicComp");
    EXPECT_EQ(ZELKey().GetType()->mParent->mName, "LogicComp");
    EXPECT_EQ(GetSingleton<Factory>()->Create("State_Base"), nullptr) << "the states are not filed";
}

TEST_F(UnlockerTest, TimeOnRoundTripsAndAMissingOrMistypedOneKeepsTheDefault) {
    struct TimeCase {
        json given;
        float expected;
        int lines;
    };
    const TimeCase cases[] = {
        {{{"Time on", 2.25}}, 2.25f, 0},
        {{{"Time on", 3}}, 3.0f, 0},
        {json::object(), 5.0f, 1},
        {{{"Time on", "long"}}, 5.0f, 1},
    };
    // A whole number such as 3 is read as well as 2.25. No key, or text in place of a number,
    // prints one line and leaves 5.
    for (const TimeCase& c : cases) {
        SCOPED_TRACE(c.given.dump());
        ZELButton button;
        EXPECT_EQ(CountLines(Printed([&] { button.FromJson(c.given); })), c.lines);
        EXPECT_FLOAT_EQ(button.mTimeOn, c.expected);
        json written;
        button.ToJson(written);
        // "Time on" is the one key written, also when the value is the default; the second button
        // then reads it back.
        EXPECT_EQ(written.size(), 1u);
        ZELButton back;
        back.FromJson(written);
        EXPECT_FLOAT_EQ(back.mTimeOn, c.expected);
    }
}

} // namespace
} // namespace ZEL
