// Riding moving platforms: landing hangs the player under the platform, which carries it; the move
// force follows the platform's scale; jumping or walking off frees it with the platform's speed
// and gives back its gravity and its meetings with the platforms, and what happens with bad parts.
#include "Game/Level/MovablePlatform.h"
#include "PlayerKit.h"

#include <cmath>

namespace ZEL {
namespace {

using namespace PlayerKit;
using TestKit::CountLines;
using TestKit::Printed;

// Compared with the whole output, line end included, so a second message would fail the test too.
constexpr const char* kNotInitialized = "Oskel: Player: State_Attached not correctly initialized\n";

// Players get onto a platform in two ways here. LandOn lets them fall and goes through the real
// contact, while AttachTo hands the objects to the state directly, for cases where a fall would be
// slow, inexact or impossible, such as a platform of width 0.
class RidingTest : public PlayerTest {
protected:
    // A platform tagged "Floor" of the platforms' group (the players' third member), its box the
    // size of its scale, swinging as the keys say (standing by default).
    GameObject* AddPlatform(ZEVec2 at, ZEVec2 scale, const json& swing = {{"moveType", 2}}) {
        // Comes first so that the "Platform" group exists when the box looks it up below.
        PlayersGroup();
        GameObject* object = AddObject(Main(), "Platform", ZEVec3(at, 0), scale);
        object->mTag = "Floor";
        auto* motion = object->AddComp<MovablePlatform>();
        json keys = {{"disX", 0}, {"disY", 0}, {"frX", 0}, {"frY", 0}, {"moveType", 0}, {"start", 0}};
        // The keys given replace those of the same name and the rest stay 0, so {"disX", 2},
        // {"frX", 1} swings along x and leaves y still.
        keys.update(swing);
        motion->FromJson(keys);
        ZELBoxCollider2D* box = object->AddComp<ZELBoxCollider2D>();
        box->mSize = scale;
        box->mIsStatic = true;
        // No bounce from the platform's side, so that a landing settles.
        box->mRestitution = 0.0f;
        box->mGroup = GetSingleton<Collisions>()->FindCollisionGroup("Platform");
        Begin(object);
        return object;
    }

    // A player dropped just above the point, stepped until it rides what is below it.
    Player* LandOn(ZEVec2 above) {
        Player* player = Begun("player1", PlayerJson(0, 0), above);
        // 120 frames are two seconds of falling; a player that never attaches ends the loop and
        // fails the check after it.
        for (int frame = 0; frame < 120 && AttachmentState(player) != "Attached"; ++frame)
            Step();
        EXPECT_EQ(AttachmentState(player), "Attached");
        return player;
    }

    // What the Player does on landing, without the contact: the objects handed to the state, then
    // the machine's step that enters it.
    static void AttachTo(Player* player, GameObject* platform) {
        Logic::StateMachine* machine = player->Machine(Player::kAttachment);
        // Drops a change still waiting from the player's start, so that the one asked for next is
        // "Attached".
        machine->mChangePending = false;
        machine->ChangeState("Attached");
        auto* attached = dynamic_cast<Player::State_Attached*>(machine->mNextState);
        ASSERT_NE(attached, nullptr);
        // Both objects must be in place before Update, since entering the state is what uses them.
        // A failed assertion above leaves this helper but not the test that called it, which is
        // why the tests check the state again.
        attached->mPlayerObject = player->mOwner;
        attached->mPlatformObject = platform;
        machine->Update();
    }

    static std::string AttachmentState(const Player* player) {
        const Logic::StateMachine& machine = player->mBrain[Player::kAttachment];
        // A machine that has not entered a state gives an empty name, which equals none of the
        // names compared with.
        return machine.mCurrentState ? machine.mCurrentState->mName : std::string();
    }
    static ZEVec3 World(const GameObject* object) { return object->GetComp<TransformComp>()->mWorld.mPosition; }
    // A reference, unlike World, so that tests can push an object by writing to it. The world
    // place follows at the next transform pass.
    static ZEVec3& Local(const GameObject* object) { return object->GetComp<TransformComp>()->mLocal.mPosition; }
    // The entry at index 2 belongs to the group's third member, the platforms: 1 lets the player
    // pass through them and 0 makes them collide. A shorter list makes at() throw.
    static uint8_t PlatformGhost(const Player* player) { return player->Collider()->mGroup->mGhost.at(2); }
};

TEST_F(RidingTest, LandingHangsThePlayerUnderThePlatformReadyToRide) {
    GameObject* platform = AddPlatform(ZEVec2(1, 0), ZEVec2(3, 0.5f));
    // Half a unit off the platform's centre, so that keeping its place can be told from being
    // moved to the centre.
    Player* player = Begun("player1", PlayerJson(0, 0), ZEVec2(1.5f, 1.0f));
    rigidbody* body = player->mBody;
    float xBefore = 0.0f;
    for (int frame = 0; frame < 120 && AttachmentState(player) != "Attached"; ++frame) {
        // Read before every step, so after the loop it holds the place just before the step that
        // attached the player.
        xBefore = World(player->mOwner).x;
        Step();
    }
    ASSERT_EQ(AttachmentState(player), "Attached");
    EXPECT_EQ(player->mOwner->mParent, platform);
    // The transforms have a parent link of their own beside the objects'; both must name the
    // platform, or the player would be its child without being carried.
    EXPECT_EQ(TransformOf(player)->mParentTransform, platform->GetComp<TransformComp>());
    // Hanging is a move: the player must leave the scene's own list as it joins the platform.
    EXPECT_EQ(std::count(mMain->mChildren.begin(), mMain->mChildren.end(), player->mOwner), 0);
    EXPECT_TRUE(player->mOnPlatform);
    EXPECT_TRUE(body->mLocalSpace);
    EXPECT_EQ(body->mGravity.y, 0.0f);
    EXPECT_EQ(body->mVelocity.x, 0.0f);
    EXPECT_EQ(body->mVelocity.y, 0.0f);
    EXPECT_EQ(PlatformGhost(player), 1);
    // The first two members keep colliding; riding opens the platforms' entry alone.
    EXPECT_EQ(player->Collider()->mGroup->mGhost[0], 0);
    EXPECT_EQ(player->Collider()->mGroup->mGhost[1], 0);
    EXPECT_EQ(Local(player->mOwner).y, 0.3f);
    EXPECT_NEAR(World(player->mOwner).x, xBefore, 1e-4) << "hung under the platform where it stood";
    // The local height is in the platform's units: 0.3 x the scale 0.5 gives 0.15 above its centre
    // at 0.
    EXPECT_NEAR(World(player->mOwner).y, 0.0f + 0.3f * 0.5f, 1e-4);
}

TEST_F(RidingTest, RiderIsCarriedWithoutInputAndKeepsStandingWhenThePlatformStops) {
    GameObject* platform = AddPlatform(ZEVec2(0, 0), ZEVec2(3, 0.5f), {{"disX", 2}, {"frX", 1}, {"moveType", 0}});
    Player* player = LandOn(ZEVec2(0.2f, 0.8f));
    const float apart = World(player->mOwner).x - World(platform).x;
    const float platformFrom = World(platform).x;
    for (int frame = 0; frame < 60; ++frame) {
        Step();
        // The gap is checked on every frame, as a rider lagging by one step would show while the
        // platform moves and could be hidden at the end.
        ASSERT_NEAR(World(player->mOwner).x - World(platform).x, apart, 1e-3) << "frame " << frame;
    }
    // Makes sure the platform really travelled, without which the constant gap would prove
    // nothing.
    EXPECT_GT(std::fabs(World(platform).x - platformFrom), 1.0f);
    EXPECT_EQ(AttachmentState(player), "Attached");
    EXPECT_EQ(StateOf(player), "Idle");

    // Move type 2 stands still, so the platform stops under its rider.
    platform->GetComp<MovablePlatform>()->mMoveType = 2;
    const ZEVec3 stopped = Local(player->mOwner);
    Step(60);
    EXPECT_EQ(AttachmentState(player), "Attached");
    EXPECT_NEAR(Local(player->mOwner).x, stopped.x, 1e-4);
    EXPECT_EQ(Local(player->mOwner).y, 0.3f);
}

TEST_F(RidingTest, JumpingOffAddsThePlatformsVelocityAsAnImpulse) {
    GameObject* platform = AddPlatform(ZEVec2(0, 0), ZEVec2(3, 0.5f));
    Player* player = LandOn(ZEVec2(0, 0.8f));
    Force(player, "Jump");
    // Taken after the jump has begun, so that its own speed cancels out of the difference below.
    const ZEVec2 before = player->mBody->mVelocity;
    const ZEVec3 world = World(player->mOwner);
    // The platform moves at (2, 0) a second over the step that lets the player go.
    Local(platform).x += 2.0f / 60;
    // Just this machine is updated, not the whole game: a full step would mix gravity and the
    // solver into the velocity being measured.
    player->Machine(Player::kAttachment)->Update();
    EXPECT_EQ(AttachmentState(player), "Intermediate");
    const ZEVec2 after = player->mBody->mVelocity;
    // The impulse is 2 x 0.016 = 0.032, and times the inverse mass of 50 it adds 1.6 to the speed
    // along x.
    EXPECT_NEAR(after.x - before.x, 2.0f * 0.016f * 50.0f, 1e-3) << "(2, 0) x 0.016 x the inverse mass";
    EXPECT_NEAR(after.y - before.y, 0.0f, 1e-5);
    EXPECT_EQ(player->mOwner->mParent, mMain) << "a top-level object of \"Main\" again";
    EXPECT_EQ(std::count(mMain->mChildren.begin(), mMain->mChildren.end(), player->mOwner), 1);
    EXPECT_EQ(TransformOf(player)->mParentTransform, nullptr);
    // The platform's shift of about 0.033 is far beyond the tolerance, so the player must be freed
    // where it stood before that shift.
    EXPECT_NEAR(Local(player->mOwner).x, world.x, 1e-4) << "at its world place";
    EXPECT_NEAR(Local(player->mOwner).y, world.y, 1e-4);
    EXPECT_TRUE(player->mOnPlatform) << "until the intermediate state ends";
}

TEST_F(RidingTest, LandingAgainWithinThreeTenthsOfASecondDoesNotAttach) {
    GameObject* platform = AddPlatform(ZEVec2(0, 0), ZEVec2(3, 0.5f));
    Player* player = LandOn(ZEVec2(0, 0.8f));
    // A value of its own, so that the gravity found at the end can be traced to mInitialGravity
    // and not to a default.
    player->mBody->mInitialGravity = ZEVec2(0, -2);
    Force(player, "Jump");
    Step();
    ASSERT_EQ(AttachmentState(player), "Intermediate");
    // The landing is sent by hand, because the player passes through the platforms now and would
    // make no contact itself.
    collisionEnter landing;
    landing.contact.normal = ZEVec2(0, -1);
    landing.otherObject = platform;
    Logic::StateMachine* machine = player->Machine(Player::kAttachment);
    for (int frame = 0; frame < 15; ++frame) {
        Dispatcher()->SendMessage(player->mOwner, &landing);
        // A next state equal to the current one means that no change has been asked for.
        EXPECT_EQ(machine->mNextState, machine->mCurrentState) << "frame " << frame;
        Step();
        ASSERT_EQ(AttachmentState(player), "Intermediate") << "frame " << frame;
    }
    EXPECT_EQ(PlatformGhost(player), 1) << "still passing through the platforms";
    // The 15 steps so far are 0.25 s; four more make 19, about 0.317 s, which is past the 0.3 s of
    // the intermediate state.
    Step(4);
    ASSERT_EQ(AttachmentState(player), "Detached");
    EXPECT_FALSE(player->mOnPlatform);
    EXPECT_EQ(PlatformGhost(player), 0);
    EXPECT_FALSE(player->mBody->mLocalSpace);
    EXPECT_EQ(player->mBody->mGravity.y, -2.0f) << "the gravity the body read";
    // The very message refused 15 times is now taken, so it was the time that held it back.
    Dispatcher()->SendMessage(player->mOwner, &landing);
    EXPECT_EQ(machine->mNextState, machine->FindState("Attached"));
}

TEST_F(RidingTest, MoveForceFollowsThePlatformsWorldScaleUntilTheRiderWalksOff) {
    struct ScaleCase {
        float platformScaleX;
        float factor;
    };
    const ScaleCase cases[] = {{1.0f, 1.0f}, {2.0f, 0.5f}, {0.5f, 2.0f}, {0.0f, 1.0f}};
    // The factor is one over the platform's scale, which cancels the stretch its child inherits: a
    // scale of 2 halves the force and 0.5 doubles it. A scale of 0 cannot be divided by and leaves
    // the base force as it is.
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.platformScaleX);
        GameObject* platform = AddPlatform(ZEVec2(0, 0), ZEVec2(c.platformScaleX, 0.5f));
        GameObject* object = MakePlayer("player1", PlayerJson(0, 0), ZEVec2(0, 0.25f));
        Begin(object);
        Player* player = object->GetComp<Player>();
        AttachTo(player, platform);
        ASSERT_EQ(AttachmentState(player), "Attached");
        EXPECT_NEAR(player->mMoveForce.x, player->mBaseMoveForce.x * c.factor, 1e-6);
        EXPECT_TRUE(std::isfinite(player->mMoveForce.x));
        if (c.platformScaleX != 0.0f) {
            // Past the edge by more than half the player's width, in the platform's units.
            Local(object).x = std::fabs(TransformOf(player)->mLocal.mScale.x) / 2 + 0.51f;
            // The platform's edge lies at 0.5 in its own units whatever its scale, so the 0.51
            // added to half the player's width is just clear of it. One step is then enough to
            // reach "Detached".
            Step();
            EXPECT_EQ(AttachmentState(player), "Detached");
            EXPECT_EQ(player->mMoveForce.x, player->mBaseMoveForce.x);
        }
        mMain->DestroyObject(object);
        mMain->DestroyObject(platform);
        // Lets the destroyed pair go before the next case puts a new platform at the same place.
        Step();
    }
}

TEST_F(RidingTest, RiderPushedBelowAQuarterIsPutBackAtThreeTenths) {
    struct SinkCase {
        float pushedTo;
        float after;
        const char* state;
    };
    // Risen past 0.6 it is let go, at its world place: 0.65 of the platform's half-unit height.
    const SinkCase cases[] = {{0.2f, 0.3f, "Attached"}, {0.26f, 0.26f, "Attached"}, {0.65f, 0.325f, "Intermediate"}};
    for (const SinkCase& c : cases) {
        SCOPED_TRACE(c.pushedTo);
        GameObject* platform = AddPlatform(ZEVec2(0, 0), ZEVec2(3, 0.5f));
        GameObject* object = MakePlayer("player1", PlayerJson(0, 0), ZEVec2(0, 0.25f));
        Begin(object);
        Player* player = object->GetComp<Player>();
        AttachTo(player, platform);
        Local(object).y = c.pushedTo;
        // The player is let go at its world place, so that has to follow the push first; otherwise
        // 0.65 would still count as the 0.15 of the attachment.
        TransformPass();
        player->Machine(Player::kAttachment)->Update();
        // The value is in the platform's units while the player is attached, and in world units
        // once it is free and has no parent.
        EXPECT_NEAR(Local(object).y, c.after, 1e-6);
        EXPECT_EQ(AttachmentState(player), c.state);
        mMain->DestroyObject(object);
        mMain->DestroyObject(platform);
        Step();
    }
}

TEST_F(RidingTest, MissingOrMistaggedObjectsAreSaidAndOnlyAMissingOneAttachesNothing) {
    struct BadCase {
        const char* label;
        bool platform;
        const char* platformTag;
        const char* playerTag;
        bool attaches;
    };
    const BadCase cases[] = {
        {"no platform", false, "Floor", "Player", false},
        {"a platform not tagged Floor", true, "Crate", "Player", true},
        {"a player not tagged Player", true, "Floor", "", true},
        {"both right", true, "Floor", "Player", true},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.label);
        GameObject* platform = AddPlatform(ZEVec2(0, 0), ZEVec2(3, 0.5f));
        platform->mTag = c.platformTag;
        GameObject* object = MakePlayer("player1", PlayerJson(0, 0), ZEVec2(0, 0.25f));
        Begin(object);
        object->mTag = c.playerTag;
        Player* player = object->GetComp<Player>();
        // Made into strings because comparing the bare pointers would compare addresses and not
        // text.
        const bool rightTags = std::string(c.platformTag) == "Floor" && std::string(c.playerTag) == "Player";
        const std::string printed = Printed([&] { AttachTo(player, c.platform ? platform : nullptr); });
        EXPECT_EQ(printed, rightTags && c.platform ? "" : kNotInitialized);
        // Wrong tags are reported but do not stop the ride. A missing platform does, as there is
        // nothing to hang under.
        EXPECT_EQ(object->mParent == platform, c.attaches);
        EXPECT_EQ(player->mOnPlatform, c.attaches);
        // With no platform held, the state has nothing to ride and this step must bring the player
        // back to "Detached".
        Step();
        EXPECT_EQ(AttachmentState(player), c.attaches ? "Attached" : "Detached") << "nothing ridden, nothing held";
        mMain->DestroyObject(object);
        mMain->DestroyObject(platform);
        Step();
    }
}

TEST_F(RidingTest, GroupWithoutAThirdMemberIsReportedAndLeftAlone) {
    CollisionGroup* small = GetSingleton<Collisions>()->AddCollisionGroup("PlayerSmall");
    PlayersGroup();
    small->mMembers.push_back(GetSingleton<Collisions>()->FindCollisionGroup("Floor"));
    // The ghost flags run parallel to the members, so one member gets one flag and index 2 lies
    // outside both lists.
    small->mGhost.push_back(0);
    GameObject* platform = AddPlatform(ZEVec2(0, 0), ZEVec2(3, 0.5f));
    GameObject* object = MakePlayer("player1", PlayerJson(0, 0), ZEVec2(0, 0.25f));
    Begin(object);
    Player* player = object->GetComp<Player>();
    // Swapped in after the start, so that the short group is what the state meets when it
    // attaches.
    player->Collider()->mGroup = small;
    const std::string printed = Printed([&] { AttachTo(player, platform); });
    EXPECT_EQ(CountLines(printed), 1) << printed;
    EXPECT_NE(printed.find("\"PlayerSmall\" lists 1 members"), std::string::npos) << printed;
    // The list must be neither lengthened to reach index 2 nor changed at the entry it has.
    EXPECT_EQ(small->mGhost, std::vector<uint8_t>{0});
    EXPECT_EQ(AttachmentState(player), "Attached");
    Force(player, "Jump");
    // 30 steps are half a second, enough to pass through the intermediate state to the end, where
    // the platforms' flag would be given back.
    EXPECT_EQ(Printed([&] { Step(30); }), "") << "letting go says nothing more";
    EXPECT_EQ(AttachmentState(player), "Detached");
}

TEST_F(RidingTest, LevelPlayersPassThroughTheLevelsPlatformsGroupWhileRiding) {
    LoadLevel();
    GameObject* platform = LevelObject("Moving Platform");
    ASSERT_NE(platform, nullptr);
    EXPECT_EQ(platform->mTag, "Floor");
    // The player's code finds the platforms by position and not by name, so the loaded level has
    // to list their group third for both players. A different order would open the wrong group
    // while riding.
    const CollisionGroup* platforms = platform->GetComp<ZELBoxCollider2D>()->mGroup;
    for (int index = 0; index < 2; ++index) {
        const CollisionGroup* group = LevelPlayer(index)->Collider()->mGroup;
        // Fatal, because the next line indexes the third member.
        ASSERT_GE(group->mMembers.size(), 3u);
        EXPECT_EQ(group->mMembers[2], platforms) << "player " << index + 1;
    }
}

} // namespace
} // namespace ZEL
