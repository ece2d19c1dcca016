// Doors: what opens a global door (keys, running button times, challenges) and what closes it,
// per-player doors through the door group's ghost flags with the look closing behind the passers,
// the tints, the door group, the players' groups, the keys of challenges, the file keys, and the
// whole chain from a candy's touch to a door and the challenge's removal inside one collision pass.
#include "LevelObjectKit.h"

namespace ZEL {
namespace {

using namespace LevelObjectKit;
using TestKit::CountLines;
using TestKit::Printed;

// Passes moves the player and runs frames, so a test that counts frames or expects the player to
// stay put has to allow for it.
class DoorTest : public LevelObjectTest {
protected:
    // Whether the player, put into the door's side, keeps its place: the door lets it through.
    bool Passes(GameObject* player, GameObject* door) {
        // Starting 0.3 left of the door's centre puts the player inside the door. A solid door
        // pushes it out during the three steps, while a door that lets it through leaves it within
        // 0.05 of the start.
        const float x = X(door) - 0.3f;
        Teleport(player, x);
        Step(3);
        const bool passed = std::fabs(X(player) - x) < 0.05f;
        // The player is parked four units to the left, and one more frame lets the contact end. A
        // call therefore takes four frames in all.
        Teleport(player, X(door) - 4.0f);
        Step();
        return passed;
    }
    static ZELBoxCollider2D* Box(const ZELDoor* door) { return door->mOwner->GetComp<ZELBoxCollider2D>(); }
};

// A taken key strikes its name off the door's list. With no name left there is nothing to wait for
// and no time that could run out, so the opening is permanent.
TEST_F(DoorTest, AGlobalDoorWithOneKeyOpensForEverybodyForGoodWhenTheKeyIsTaken) {
    AddFloor(0);
    GameObject* first = AddPlayer(0, -6);
    GameObject* second = AddPlayer(1, -9);
    ZELKey* key = AddKey("Key", -3);
    ZELDoor* door = AddDoor("Door", {"Key"}, true, 0);
    // Checked while the door is still closed, so the passings at the end can be put down to the
    // key.
    EXPECT_FALSE(Passes(first, door->mOwner));

    Teleport(first, -3);
    Step();
    EXPECT_TRUE(key->mOwner->mDestroyed);
    EXPECT_TRUE(door->mKeys.empty());
    EXPECT_FALSE(door->mClosed);
    EXPECT_TRUE(Box(door)->mIsGhost);
    // Ten seconds at 60 frames a second; a door held open by a running time would have had time to
    // close.
    Step(600);
    EXPECT_TRUE(Passes(first, door->mOwner));
    EXPECT_TRUE(Passes(second, door->mOwner));
}

// The rule behind the table is a comparison of counts: running times against names left. A key's
// message removes its name, while a button's message with a player adds a time and leaves the
// name. So {"K", "A"} after key K and button A has one name and one time and opens. Two messages
// from A alone give two times for two names, which opens the door as well.
TEST_F(DoorTest, AGlobalDoorOpensWhenEveryNameLeftHasARunningButtonTime) {
    struct Message {
        const char* name;
        bool isButton;
        bool withPlayer;
    };
    struct GlobalCase {
        const char* what;
        json keys;
        std::vector<Message> messages;
        bool open;
        // The running times and the names expected after the last message. They tell a closed door
        // that is halfway there from one that ignored the message.
        size_t timers;
        size_t keysLeft;
    };
    const GlobalCase cases[] = {
        {"one button", {"A"}, {{"A", true, true}}, true, 1, 1},
        {"two buttons, one message", {"A", "B"}, {{"A", true, true}}, false, 1, 2},
        {"two buttons, both", {"A", "B"}, {{"A", true, true}, {"B", true, true}}, true, 2, 2},
        {"two frames on one button count twice", {"A", "B"}, {{"A", true, true}, {"A", true, true}}, true, 2, 2},
        {"a key, then a button", {"K", "A"}, {{"K", false, true}, {"A", true, true}}, true, 1, 1},
        {"a key alone of two names", {"K", "A"}, {{"K", false, true}}, false, 0, 1},
        {"a name it does not hold", {"A"}, {{"Z", true, true}}, false, 0, 1},
        {"a message without a player", {"A"}, {{"A", true, false}}, false, 0, 1},
        {"a key's message without a player still uses the key", {"K", "A"}, {{"K", false, false}}, false, 0, 1},
    };
    GameObject* player = AddPlayer(0, -5);
    for (const GlobalCase& c : cases) {
        SCOPED_TRACE(c.what);
        ZELDoor* door = AddDoor("Door", c.keys, true, 0);
        // No frame is stepped between the messages, so none of the five-second times runs down and
        // the counts depend on the messages alone.
        for (const Message& m : c.messages)
            Unlock(m.name, m.isButton, 5.0f, m.withPlayer ? player : nullptr);
        EXPECT_EQ(!door->mClosed, c.open);
        EXPECT_EQ(Box(door)->mIsGhost, c.open);
        EXPECT_EQ(door->mTimers.size(), c.timers);
        EXPECT_EQ(door->mKeys.size(), c.keysLeft);
        // The door goes before the next case adds its own at the same place, so one case's names
        // and times don't carry over into the next.
        Main()->DestroyObject(door->mOwner);
    }
}

// A's second starts ten frames before B's. The door needs two times for its two names, so it
// closes when the older one ends, although B's still has about ten frames to run.
TEST_F(DoorTest, AButtonOpenedDoorClosesSolidWhenItsOlderTimeRunsOutAndLaterOnesChangeNothing) {
    AddFloor(0);
    GameObject* player = AddPlayer(0, -5);
    ZELDoor* door = AddDoor("Door", {"A", "B"}, true, 0);
    Unlock("A", true, 1.0f, player);
    Step(10);
    Unlock("B", true, 1.0f, player);
    ASSERT_FALSE(door->mClosed);
    // Unlock clears mClosed at once, but the state machine follows the flag in the next frame.
    Step(1);
    EXPECT_EQ(StateOf(door), "Open");

    // Counted from A's message: the ten frames before B's and the one just stepped.
    int frames = 10 + 1;
    // The limit of 200 ends the loop if the door never closes; the check on the frame count then
    // fails instead of the test hanging.
    while (!door->mClosed && frames < 200) {
        Step();
        ++frames;
    }
    EXPECT_NEAR(frames, 60, 1) << "A's second ends the opening";
    EXPECT_EQ(door->mTimers.size(), 1u) << "B's is still running";
    EXPECT_FALSE(Box(door)->mIsGhost);
    Step();
    EXPECT_EQ(StateOf(door), "Close");
    // Twenty frames outlast what is left of B's second. Its end must neither reopen the door nor
    // leave a time behind.
    Step(20);
    EXPECT_TRUE(door->mTimers.empty());
    EXPECT_TRUE(door->mClosed);
    EXPECT_FALSE(Passes(player, door->mOwner));
}

// One animation serves both directions: the sign of the time scale sets the way it plays, and zero
// holds the pose. The test follows the door from "Init" through "Open" and "Close" back to "Init".
TEST_F(DoorTest, TheLookOpensForwardsHoldsAndClosesBackwardsOnTrackZero) {
    GameObject* player = AddPlayer(0, -5);
    ZELDoor* door = AddDoor("Door", {"A"}, true, 0);
    SkeletonAnimComp* look = door->mSkeletonAnim;
    ASSERT_NE(look, nullptr);
    // The frame counts and the 0.99 s below hold for an animation of exactly one second, so a
    // changed asset stops the test here.
    ASSERT_FLOAT_EQ(TrackZeroDuration(look), 1.0f);
    EXPECT_EQ(TrackZeroName(look), "animation");
    EXPECT_FLOAT_EQ(look->time_scale, 0.0f);
    EXPECT_FLOAT_EQ(look->animation_state->getCurrent(0)->getTrackTime(), 0.0f);

    Unlock("A", true, 1.5f, player);
    Step();
    EXPECT_EQ(StateOf(door), "Open");
    EXPECT_FLOAT_EQ(look->time_scale, 0.5f);
    // Held from 0.99 s in "Open": the open pose.
    Step(60);
    EXPECT_FLOAT_EQ(look->time_scale, 0.0f);
    EXPECT_FLOAT_EQ(look->animation_state->getCurrent(0)->getTrackTime(), 0.99f);
    // With the frames before, this makes 1 + 60 + 30 = 91, one more than the 90 frames of the 1.5
    // s button time, so the door has closed and its state has followed.
    Step(30);
    EXPECT_EQ(StateOf(door), "Close");
    EXPECT_FLOAT_EQ(look->time_scale, -0.5f);
    // Long enough for the backward run to end. The look must then rest at time zero, the pose the
    // next opening starts from.
    Step(62);
    EXPECT_EQ(StateOf(door), "Init");
    EXPECT_FLOAT_EQ(look->time_scale, 0.0f);
    EXPECT_FLOAT_EQ(look->animation_state->getCurrent(0)->getTrackTime(), 0.0f);
}

// A per-player door never becomes a ghost as a whole here. The opener gets a ghost flag for its
// own group and goes on the list of passers. Its touch takes it off that list, and once the list
// is empty the delay before the look closes begins. The flag stays set, so look and passage part
// ways at the end.
TEST_F(DoorTest, APerPlayerDoorLetsOnlyItsOpenerThroughAndItsLookClosesTwoSecondsAfterThePassing) {
    AddFloor(0);
    GameObject* first = AddPlayer(0, -6);
    GameObject* second = AddPlayer(1, -9);
    AddButton("A", -3);
    ZELDoor* door = AddDoor("Door", {"A"}, false, 0);
    Step();
    ASSERT_EQ(door->mPlayerGroups.size(), 2u) << "both players announced themselves";

    // One frame on the button is enough; the player then moves off it, so the button's touch does
    // not go on.
    Teleport(first, -3);
    Step();
    Teleport(first, -6);
    ASSERT_EQ(door->mPassers, std::vector<int>{0});
    EXPECT_EQ(ColourOf(door->mOwner), (std::vector<float>{1, 0, 0, 1}));
    EXPECT_EQ(GhostFor(door->mOwner, "Player1"), 1);
    EXPECT_EQ(GhostFor(door->mOwner, "Player2"), 0);
    // The collider itself stays solid, and the exception for the first player lies in the group's
    // flags. Setting mIsGhost here would let the second player through too.
    EXPECT_FALSE(Box(door)->mIsGhost);
    // The name is not used up, so another player can still open the door for itself.
    EXPECT_EQ(door->mKeys, std::vector<std::string>{"A"});

    EXPECT_FALSE(Passes(second, door->mOwner));
    EXPECT_FALSE(door->mAllPassed) << "the other player's touch is not a passing";
    // This touch empties the list of passers and so starts the two seconds that are counted below.
    EXPECT_TRUE(Passes(first, door->mOwner));
    EXPECT_TRUE(door->mPassers.empty());
    int frames = 0;
    while (StateOf(door) == "Open" && frames < 400) {
        Step();
        ++frames;
    }
    EXPECT_EQ(StateOf(door), "Close");
    // Counted from the frame after the passing; Passes took three of them.
    EXPECT_NEAR(frames, 120 - 3 + 1, 2);
    EXPECT_TRUE(Passes(first, door->mOwner)) << "the look closed, the way stays open";
    EXPECT_FALSE(Passes(second, door->mOwner));
}

// A white look takes the player's colour outright, and alpha plays no part in what counts as
// white. A look already tinted is shifted instead: for player 0, red (1, 0, 0) becomes (1.5, -0.8,
// 0). The results are not clamped, so components may leave the range from 0 to 1.
TEST_F(DoorTest, PerPlayerOpeningsTintFromWhiteAndDriftAfterwards) {
    struct TintCase {
        ZEVec4 from;
        int index;
        ZEVec4 to;
    };
    const TintCase cases[] = {
        {ZEVec4(1, 1, 1, 1), 0, ZEVec4(1, 0, 0, 1)},
        {ZEVec4(1, 1, 1, 0.5f), 1, ZEVec4(0, 0.7f, 1, 0.5f)},
        {ZEVec4(1, 0, 0, 1), 0, ZEVec4(1.5f, -0.8f, 0, 1)},
        {ZEVec4(0, 0.7f, 1, 1), 1, ZEVec4(-0.5f, 0.6f, 2, 1)},
    };
    GameObject* players[] = {AddPlayer(0, -5), AddPlayer(1, -8)};
    ZELDoor* door = AddDoor("Door", {"A"}, false, 0);
    for (const TintCase& c : cases) {
        // Writing the starting colour directly makes the cases independent of each other, although
        // they share one door.
        door->mSkeletonRenderable->mModColor = c.from;
        door->Open(PlayerOn(players[c.index]));
        const std::vector<float> got = ColourOf(door->mOwner);
        ASSERT_EQ(got.size(), 4u);
        EXPECT_NEAR(got[0], c.to.x, 1e-6f);
        EXPECT_NEAR(got[1], c.to.y, 1e-6f);
        EXPECT_NEAR(got[2], c.to.z, 1e-6f);
        // Compared exactly, because alpha is carried over and not calculated.
        EXPECT_EQ(got[3], c.to.w);
    }
}

// Membership goes by the exact, case-sensitive beginning "Player": "Playe" is too short and
// "player3" starts with a small letter, while "PlayerX" gets in without a number. The members keep
// the order in which the groups were made.
TEST_F(DoorTest, TheDoorGroupListsExactlyThePlayerGroupsThereAtItsStartAllSolid) {
    Collisions* collisions = GetSingleton<Collisions>();
    // "Player1", "Player2" and "Floor" are there already.
    for (const char* name : {"Playe", "Platform", "PlayerX", "player3"})
        collisions->AddCollisionGroup(name);
    GameObject* object = MakeDoor("Door", {"A"}, false, 0);
    // Set before the start, because the group's name is put together there from the object's name
    // and uid.
    object->mUid = 12;
    Begin(object);
    const CollisionGroup* group = object->GetComp<ZELBoxCollider2D>()->mGroup;
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->mName, "Door12");
    std::vector<std::string> members;
    for (const CollisionGroup* member : group->mMembers)
        members.push_back(member->mName);
    EXPECT_EQ(members, (std::vector<std::string>{"Player1", "Player2", "PlayerX"}));
    EXPECT_EQ(group->mGhost, (std::vector<uint8_t>{0, 0, 0}));

    // Started again, the collider keeps its group and no second one is made.
    const size_t groups = collisions->mGroups.size();
    // A second start must find the collider's group and leave it. A new one would lose the ghost
    // flags already given to players.
    object->Start();
    EXPECT_EQ(object->GetComp<ZELBoxCollider2D>()->mGroup, group);
    EXPECT_EQ(collisions->mGroups.size(), groups);

    // This object was given no uid, so its name ends in the largest unsigned 32-bit number.
    // DoorGroupName has to arrive at the same text as the start did.
    GameObject* unnamed = MakeDoor("Gate", {"A"}, false, 3);
    Begin(unnamed);
    EXPECT_EQ(unnamed->GetComp<ZELBoxCollider2D>()->mGroup->mName, "Gate4294967295");
    EXPECT_EQ(DoorGroupName(unnamed), "Gate4294967295");
}

TEST_F(DoorTest, ADoorRecordsThePlayersGroupsButNotAPlayerWithoutOne) {
    ZELDoor* door = AddDoor("Door", {"A"}, false, 0);
    GameObject* first = AddPlayer(0, -5);
    GameObject* second = AddPlayer(1, -8);
    // Taking the group away leaves a genuine player that the door has nothing to record for. The
    // crate is the opposite case, an object that has a collider but is no player.
    second->GetComp<ZELBoxCollider2D>()->mGroup = nullptr;
    GameObject* crate = AddObject(Main(), "Crate", ZEVec3(5, 0, 0), ZEVec2(1, 1));
    Announce(first);
    Announce(second);
    Announce(crate);
    ASSERT_EQ(door->mPlayerGroups.size(), 1u);
    EXPECT_EQ(door->mPlayerGroups[0], "Player1");

    // Opened for the unknown player, only the look and the passers change.
    door->Open(PlayerOn(second));
    EXPECT_EQ(GhostFor(door->mOwner, "Player1"), 0);
    EXPECT_EQ(GhostFor(door->mOwner, "Player2"), 0);
    // Passers are kept by player index, which needs no group.
    EXPECT_EQ(door->mPassers, std::vector<int>{1});
}

// The key is the sender's name followed by the challenge's name. For "PickUpCh" the index from the
// sender's own component is added, so Chest with index 2 gives "ChestPickUpCh2". A sender without
// that component adds no index, and without a sender the challenge's name stands alone.
TEST_F(DoorTest, AChallengeKeyIsTheSenderTheChallengeAndForPickUpsTheIndex) {
    GameObject* chest = MakeChallengeObject("Chest", ChallengeKeys(2));
    GameObject* negative = MakeChallengeObject("Pit", ChallengeKeys(-4));
    GameObject* bare = AddObject(Main(), "Bare", ZEVec3(0, 0, 0), ZEVec2(1, 1));
    struct KeyCase {
        GameObject* sender;
        const char* name;
        const char* key;
    };
    const KeyCase cases[] = {
        {chest, "PickUpCh", "ChestPickUpCh2"},
        {negative, "PickUpCh", "PitPickUpCh-4"},
        {chest, "All Challenges", "ChestAll Challenges"},
        {bare, "PointPathCh", "BarePointPathCh"},
        {bare, "PickUpCh", "BarePickUpCh"},
        {nullptr, "All Challenges", "All Challenges"},
    };
    for (const KeyCase& c : cases) {
        ChallengeFinish finish;
        finish.mSenderObject = c.sender;
        finish.mChallengeName = c.name;
        EXPECT_EQ(ChallengeKey(finish), c.key);
    }
}

// One finish is treated differently by the two kinds of door. The global door strikes the name off
// its list even when no player is given. The per-player door needs a player, keeps its names and
// opens again for the next finisher.
TEST_F(DoorTest, ChallengesOpenAGlobalDoorOnceAndAPerPlayerDoorForEveryFinisher) {
    GameObject* first = AddPlayer(0, -5);
    GameObject* second = AddPlayer(1, -8);
    GameObject* chest = MakeChallengeObject("Chest", ChallengeKeys(2));
    // The decoys each differ in one part of the key: this one gives "ChestPickUpCh3", and the box
    // gives "BoxPickUpCh2".
    GameObject* otherIndex = MakeChallengeObject("Chest", ChallengeKeys(3));
    GameObject* box = MakeChallengeObject("Box", ChallengeKeys(2));
    ZELDoor* global = AddDoor("Global", {"ChestPickUpCh2"}, true, 0);
    ZELDoor* personal = AddDoor("Personal", {"ChestPickUpCh2", "player2All Challenges"}, false, 4);
    // The frame lets the personal door record the players' groups, which it needs to set their
    // ghost flags.
    Step();

    Finish(otherIndex, "PickUpCh", first);
    Finish(box, "PickUpCh", first);
    Finish(chest, "PickUpCh", nullptr);
    EXPECT_TRUE(global->mClosed);
    EXPECT_TRUE(personal->mClosed);
    EXPECT_EQ(global->mKeys.size(), 0u) << "a finish without a player still uses the global key";

    Finish(chest, "PickUpCh", first);
    EXPECT_TRUE(global->mClosed) << "the key was used by the finish without a player";
    EXPECT_FALSE(personal->mClosed);
    EXPECT_EQ(personal->mPassers, std::vector<int>{0});
    Finish(chest, "PickUpCh", second);
    Finish(second, "All Challenges", second);
    // The second player finished both challenges and is listed once for each, so duplicates are
    // kept.
    EXPECT_EQ(personal->mPassers, (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(personal->mKeys.size(), 2u);
    EXPECT_EQ(GhostFor(personal->mOwner, "Player1"), 1);
    EXPECT_EQ(GhostFor(personal->mOwner, "Player2"), 1);
}

// A finished challenge counts like a key: its name goes and no time is added. That leaves one name
// against no times. The button's message then brings one time for one name, and the door opens.
TEST_F(DoorTest, AGlobalChallengeDoorOpensWithItsPlayer) {
    GameObject* first = AddPlayer(0, -5);
    GameObject* chest = MakeChallengeObject("Chest", ChallengeKeys(2));
    ZELDoor* door = AddDoor("Door", {"ChestPickUpCh2", "A"}, true, 0);
    Finish(chest, "PickUpCh", first);
    EXPECT_TRUE(door->mClosed) << "one name, no time: still closed";
    Unlock("A", true, 5.0f, first);
    EXPECT_FALSE(door->mClosed);
}

// The player has no challenges to do, so it announces "All Challenges" as it starts. The order of
// the two starts decides whether the door hears it.
TEST_F(DoorTest, ADoorWaitingForAPlayersChallengesOpensAtThatPlayersStartWhenItStartedFirst) {
    ZELDoor* door = AddDoor("Door", {"player1All Challenges"}, true, 0);
    AddPlayer(0, -5);
    // No frame has been stepped, so the player's start alone has opened the door.
    EXPECT_FALSE(door->mClosed);
    ZELDoor* late = AddDoor("Late", {"player1All Challenges"}, true, 3);
    Step(2);
    EXPECT_TRUE(late->mClosed) << "a door started after the player misses its announcement";
}

// The last argument leaves the skeleton out. Opening and touching must still work on the flags,
// with no look to tint or play.
TEST_F(DoorTest, ADoorWithoutASkeletonOpensAndClosesOnlyInItsCollider) {
    GameObject* player = AddPlayer(0, -5);
    ZELDoor* door = AddDoor("Door", {"A"}, false, 0, false);
    door->Open(PlayerOn(player));
    Touch(door->mOwner, player);
    EXPECT_TRUE(door->mAllPassed);
    // Five seconds, well past the two-second delay after which a door with a look closes.
    Step(300);
    EXPECT_EQ(StateOf(door), "Open") << "without a look the close delay is never counted";
}

TEST_F(DoorTest, KeysNameAndGlobalDoorRoundTripAndBadValuesKeepTheDefaults) {
    struct JsonCase {
        json given;
        std::vector<std::string> keys;
        bool global;
        // The number of complaints expected on the output. Each value that is missing or of the
        // wrong type costs one line, while null and an empty list are accepted silently.
        int lines;
        // What "Keys Name" looks like when written back. A single string comes back as a list of
        // one, and a door without names writes null.
        json written;
    };
    const JsonCase cases[] = {
        {{{"Global Door", false}, {"Keys Name", {"A", "B"}}}, {"A", "B"}, false, 0, {"A", "B"}},
        {{{"Global Door", true}, {"Keys Name", "Single"}}, {"Single"}, true, 0, {"Single"}},
        {{{"Global Door", true}, {"Keys Name", nullptr}}, {}, true, 0, nullptr},
        {{{"Global Door", true}, {"Keys Name", json::array()}}, {}, true, 0, nullptr},
        {{{"Global Door", true}, {"Keys Name", {"A", 3}}}, {"A"}, true, 1, {"A"}},
        {{{"Global Door", true}, {"Keys Name", 7}}, {}, true, 1, nullptr},
        {{{"Global Door", "yes"}, {"Keys Name", {"A"}}}, {"A"}, true, 1, {"A"}},
        {json::object(), {}, true, 2, nullptr},
    };
    for (const JsonCase& c : cases) {
        SCOPED_TRACE(c.given.dump());
        // A fresh door for each case, so that a refused value shows the default and not what an
        // earlier case left behind.
        ZELDoor door;
        EXPECT_EQ(CountLines(Printed([&] { door.FromJson(c.given); })), c.lines);
        EXPECT_EQ(door.mKeys, c.keys);
        EXPECT_EQ(door.mGlobal, c.global);
        json written;
        door.ToJson(written);
        EXPECT_EQ(written, (json{{"Global Door", c.global}, {"Keys Name", c.written}}));
        // What was written must be read back without complaint and give the same names, or loading
        // and saving a level would change its doors.
        ZELDoor back;
        EXPECT_EQ(CountLines(Printed([&] { back.FromJson(written); })), 0);
        EXPECT_EQ(back.mKeys, c.keys);
    }
}

TEST_F(DoorTest, TheDoorBuildsItsThreeStatesInCode) {
    ZELDoor door;
    // The machine is there from construction on; Initialize fills it with the states.
    ASSERT_EQ(door.mBrain.size(), 1u);
    door.Initialize();
    std::vector<std::string> names;
    std::vector<std::string> types;
    for (const Logic::State* state : door.mBrain[0].mStates) {
        names.push_back(state->mName);
        types.push_back(state->GetType()->mName);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Init", "Open", "Close"}));
    EXPECT_EQ(types, (std::vector<std::string>{"State_Init", "State_Open", "State_Close"}));
    EXPECT_EQ(door.mBrain[0].mInitState->mName, "Init");
    EXPECT_EQ(PersonalDoor::State_Init().GetType(), door.mBrain[0].mStates[0]->GetType())
        << "the personal door's states share the records";
    // The door is a local object, so it is taken out of the system before the end of the scope
    // destroys it.
    door.RemoveFromSystem();
}

// A candy touched by the player whose own challenge it completes: the pick-up is collected, the
// challenge announces its finish, the door opens for the player, and the challenge leaves its
// object, all inside one collision pass; the list then announces "All Challenges".
TEST_F(DoorTest, ACandysTouchOpensADoorAndTakesTheChallengeOffInsideOneCollisionPass) {
    AddFloor(0);
    ZELDoor* door = AddDoor("Door", {"player1PickUpCh7"}, false, 4);
    ZELDoor* after = AddDoor("After", {"player1All Challenges"}, false, 8);
    // The candy's index 7 matches both the player's challenge and the number in the first door's
    // key. It is begun before the player, whose challenge must already have it in its list once
    // started.
    GameObject* candy = MakeCandy("Candy", 0, 0.5f, 7);
    Begin(candy);
    // Made but not yet begun, so that the challenge is on the object when the player starts.
    GameObject* player = MakeLevelPlayer(0, -5, true);
    player->AddComp<PickUpCh>()->FromJson(ChallengeKeys(7, false));
    Begin(player);
    ChallengesComp* list = player->GetComp<ChallengesComp>();
    PickUpCh* challenge = player->GetComp<PickUpCh>();
    ASSERT_EQ(challenge->mPickUps, std::vector<GameObject*>{candy});
    ASSERT_EQ(list->mChallenges.size(), 1u);
    Step();
    ASSERT_TRUE(door->mClosed);

    Teleport(player, 0);
    // The two passes are run by hand instead of a whole Step, so everything checked next must have
    // happened inside this one collision update.
    TransformPass();
    GetSingleton<Collisions>()->Update();
    EXPECT_TRUE(candy->mDestroyed);
    EXPECT_FALSE(door->mClosed);
    EXPECT_EQ(GhostFor(door->mOwner, "Player1"), 1);
    // Looked up afresh on purpose: the pointer named challenge must not be used after the pass,
    // because the component has left its object.
    EXPECT_EQ(player->GetComp<PickUpCh>(), nullptr);
    EXPECT_TRUE(list->mChallenges.empty());
    ASSERT_EQ(mHeard.mFinishes.size(), 1u);
    EXPECT_EQ(mHeard.mFinishes[0].mName, "PickUpCh");
    EXPECT_EQ(mHeard.mFinishes[0].mPlayer, 0);
    // The list is already empty, but it announces "All Challenges" in the next frame, so the
    // second door is still waiting.
    EXPECT_TRUE(after->mClosed);

    Step();
    EXPECT_FALSE(after->mClosed);
    ASSERT_EQ(mHeard.mFinishes.size(), 2u);
    EXPECT_EQ(mHeard.mFinishes[1].mName, "All Challenges");
    // More frames with an empty list must not repeat the announcement.
    Step(5);
    EXPECT_EQ(mHeard.mFinishes.size(), 2u);
}

} // namespace
} // namespace ZEL
