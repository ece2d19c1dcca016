// The movement states: what each does to the body, the collider and the skeleton when it is
// entered and left, the changes the messages and the frame's displacement ask for, the skills'
// timed ends, the jump's numbers and the score a stun costs.
#include "Engine/Audio/Emitter.h"
#include "Game/GameKit.h"
#include "Game/Level/BouncingPlat.h"
#include "PlayerKit.h"

#include <functional>
#include <memory>

namespace ZEL {
namespace {

using namespace PlayerKit;

// Turns the short names of the tables into messages. A name that isn't listed, a misspelt one
// included, falls through to the stun of 2.5 seconds.
std::unique_ptr<ZELMessage> MessageNamed(const std::string& name) {
    if (name == "left")
        return std::make_unique<MoveLeftZELMessage>();
    if (name == "right")
        return std::make_unique<MoveRightZELMessage>();
    if (name == "jump")
        return std::make_unique<JumpZELMessage>();
    if (name == "bounce")
        return std::make_unique<BouncingPlatTouched>();
    if (name == "skill")
        return std::make_unique<SkillUseZELMessage>();
    if (name == "grabbed")
        return std::make_unique<PlayerGrabbedZELMessage>();
    auto stun = std::make_unique<StunZELMessage>();
    stun->mStunTime = 2.5f;
    return stun;
}

// Gives the animation on track 0 and how it is played, as in "character_idle (looping)", or an
// empty string when nothing is playing there.
std::string TrackZero(const Player* player) {
    const spine::TrackEntry* entry = player->mSkeleton->animation_state->getCurrent(0);
    return entry ? entry->getAnimation()->getName() + (entry->getLoop() ? " (looping)" : " (once)") : std::string();
}

class MovementTest : public PlayerTest {
protected:
    // Replaces the player of an earlier call, so no state, collider or ability timing carries over
    // from one table row to the next. Tests must go on with the pointer returned here.
    Player* Fresh(int characterType = 0) {
        if (mPlayer)
            mMain->DestroyObject(mPlayer->mOwner);
        mPlayer = Begun("player1", PlayerJson(0, characterType));
        return mPlayer;
    }
    // Steps the movement machine alone, as the Player's frame does.
    void MachineSteps(int steps = 1) {
        // Each step counts as 1/60 second. Physics and the Player's own frame don't run, so a
        // displacement or flag set by a test stays until a state changes it.
        for (int i = 0; i < steps; ++i)
            mPlayer->Machine(Player::kMovement)->Update();
    }
    Player* mPlayer = nullptr;
};

// A row sets up the player, passes one message and updates the machine once. A row whose from and
// to are equal says that the message is refused.
TEST_F(MovementTest, MessagesAskForTheChangesOfTheTransitionTable) {
    struct MessageCase {
        const char* from;
        const char* message;
        int type;
        bool canJump;
        float moveForce;
        bool ready;
        const char* to;
    };
    // A jump from Idle needs both mCanJump and a move force, a bounce only mCanJump. The skill's
    // state depends on the character: types 0, 3 and 7 dash, 4 and 6 block, 5 and 8 grab. A grab
    // message breaks into a dash or a block, but not into another grab.
    const MessageCase cases[] = {
        {"Idle", "right", 0, false, 0.5f, true, "Move"},
        {"Idle", "left", 0, false, 0.5f, true, "Move"},
        {"Idle", "left", 0, false, 0.0f, true, "Idle"},
        {"Idle", "jump", 0, true, 0.5f, true, "Jump"},
        {"Idle", "jump", 0, false, 0.5f, true, "Idle"},
        {"Idle", "jump", 0, true, 0.0f, true, "Idle"},
        {"Idle", "bounce", 0, true, 0.0f, true, "Jump"},
        {"Idle", "bounce", 0, false, 0.5f, true, "Idle"},
        {"Idle", "stun", 0, false, 0.0f, true, "Stun"},
        {"Idle", "grabbed", 0, false, 0.0f, true, "Stun"},
        {"Idle", "skill", 0, false, 0.5f, true, "Dash"},
        {"Idle", "skill", 4, false, 0.5f, true, "Block"},
        {"Idle", "skill", 5, false, 0.5f, true, "Grab"},
        {"Idle", "skill", 0, false, 0.5f, false, "Idle"},
        {"Idle", "skill", 0, false, 0.0f, true, "Idle"},
        {"Move", "jump", 0, true, 0.5f, true, "Jump"},
        {"Move", "bounce", 0, true, 0.5f, true, "Jump"},
        {"Move", "jump", 0, false, 0.5f, true, "Move"},
        {"Move", "right", 0, false, 0.0f, true, "Move"},
        {"Move", "skill", 3, false, 0.0f, true, "Dash"},
        {"Move", "stun", 0, false, 0.5f, true, "Stun"},
        {"Move", "grabbed", 0, false, 0.5f, true, "Stun"},
        {"Jump", "jump", 0, true, 0.5f, true, "Jump"},
        {"Jump", "bounce", 0, true, 0.5f, true, "Jump"},
        {"Jump", "skill", 6, false, 0.5f, true, "Block"},
        {"Jump", "stun", 0, false, 0.5f, true, "Stun"},
        {"Jump", "grabbed", 0, false, 0.5f, true, "Stun"},
        {"Fall", "jump", 0, true, 0.5f, true, "Fall"},
        {"Fall", "bounce", 0, true, 0.5f, true, "Fall"},
        {"Fall", "skill", 8, false, 0.5f, true, "Grab"},
        {"Fall", "skill", 7, false, 0.5f, true, "Dash"},
        {"Fall", "stun", 0, false, 0.5f, true, "Stun"},
        {"Dash", "stun", 0, false, 0.5f, true, "Dash"},
        {"Dash", "skill", 0, false, 0.5f, true, "Dash"},
        {"Dash", "grabbed", 0, false, 0.5f, true, "Stun"},
        {"Block", "stun", 1, false, 0.5f, true, "Block"},
        {"Block", "grabbed", 1, false, 0.5f, true, "Stun"},
        {"Grab", "grabbed", 2, false, 0.5f, true, "Grab"},
        {"Grab", "stun", 2, false, 0.5f, true, "Grab"},
        {"Stun", "grabbed", 0, false, 0.5f, true, "Stun"},
        {"Stun", "skill", 0, false, 0.5f, true, "Stun"},
        {"Stun", "jump", 0, true, 0.5f, true, "Stun"},
    };
    for (const MessageCase& c : cases) {
        const std::string label = std::string(c.from) + " + " + c.message + " (type " + std::to_string(c.type) + ")";
        Player* player = Fresh(c.type);
        Force(player, c.from);
        ASSERT_EQ(StateOf(player), c.from) << label;
        // Keeps a row that starts in Stun from running out of time during the one step below.
        if (auto* stun = StateNamed<Player::State_Stun>(player, "Stun"))
            stun->mDuration = 10.0f;
        player->mCanJump = c.canJump;
        player->mMoveForce.x = c.moveForce;
        player->mAbilityReady = c.ready;
        // Running, still falling, or rising: no state leaves on its own in this step.
        player->mDisplacement = ZEVec2(0.5f, -0.01f);
        // The message exists only until the end of this statement, so a state has to take what it
        // needs from it during the call.
        player->PassToMovementState(MessageNamed(c.message).get());
        MachineSteps();
        EXPECT_EQ(StateOf(player), c.to) << label;
    }
}

// The velocity is read straight after the message with no machine step between, so the push must
// be made while the message is handled. Dash, Block and Stun expect 0 because they ignore moves.
TEST_F(MovementTest, MovesPushTheBodyByTheMoveForceOncePerMessage) {
    Player* player = Fresh();
    rigidbody* body = player->mBody;
    MoveRightZELMessage right;
    MoveLeftZELMessage left;
    struct PushCase {
        const char* state;
        ZELMessage* message;
        float dx;
    };
    // 0.5 x 0.016 x 50.
    const PushCase cases[] = {{"Idle", &right, 0.4f}, {"Move", &left, -0.4f}, {"Jump", &right, 0.4f}, {"Fall", &left, -0.4f},
                              {"Dash", &right, 0.0f}, {"Block", &left, 0.0f}, {"Stun", &right, 0.0f}};
    for (const PushCase& c : cases) {
        // Goes by way of Idle because it is the one state that Stun, like the others, gives way
        // to.
        Force(player, "Idle");
        Force(player, c.state);
        // Set after the state is entered, since entering Dash or Stun changes the velocity itself.
        body->mVelocity = ZEVec2(1, 2);
        player->PassToMovementState(c.message);
        EXPECT_NEAR(body->mVelocity.x, 1.0f + c.dx, 1e-5) << c.state;
        EXPECT_NEAR(body->mVelocity.y, 2.0f, 1e-5) << c.state;
    }
}

// One player goes through all the rows, so an effect that a state fails to take back would also
// show up in the rows after it.
TEST_F(MovementTest, EachStateEntersAndLeavesWithItsEffects) {
    Player* player = Fresh();
    rigidbody* body = player->mBody;
    ZELBoxCollider2D* collider = player->Collider();
    struct EffectCase {
        const char* state;
        const char* animation;
        std::function<void()> entered;
        std::function<void()> left;
    };
    const EffectCase cases[] = {
        {"Move", "character_run (looping)", [] {}, [] {}},
        {"Jump", "character_jump_anticipation (once)",
         [&] {
             // The body's gravity is off during a jump because the state works out the vertical
             // speed itself, step by step.
             EXPECT_EQ(body->mGravity.y, 0.0f);
             EXPECT_TRUE(player->mJumpAnticipation);
             EXPECT_TRUE(Playing(player, "Jump"));
         },
         [&] { EXPECT_EQ(body->mGravity.y, -1.0f); }},
        {"Fall", "character_jump_falling (looping)", [&] { EXPECT_EQ(body->mGravity.y, -1.0f); }, [] {}},
        {"Dash", "character_dash (once)",
         [&] {
             EXPECT_EQ(body->mDrag, 0.0f);
             EXPECT_EQ(body->mGravity.y, 0.0f);
             // 7.5 x 0.016 x 50 = 6, to the right because the displacement is. It replaces the
             // speed of 1 the body had and isn't added to it.
             EXPECT_NEAR(body->mVelocity.x, 7.5f * 0.016f * 50.0f, 1e-4);
             EXPECT_EQ(body->mVelocity.y, 0.0f);
             EXPECT_TRUE(Playing(player, "Character Dash"));
         },
         [&] {
             EXPECT_EQ(body->mDrag, 0.0625f);
             EXPECT_EQ(body->mGravity.y, -1.0f);
             // Ended from outside, the dash gives back just the speed from before it, 1. Ending by
             // its own time it would add a fifth of the dash: 1 + 6 / 5 = 2.2.
             EXPECT_EQ(body->mVelocity.x, 1.0f);
         }},
        {"Stun", "character_stun (once)",
         [&] { EXPECT_EQ(body->mVelocity.x, 0.0f); },
         [&] {
             // Each of these must be back to normal on the way out, whatever ended the stun, or
             // the next state would start with a body or skeleton that still behaves as stunned.
             EXPECT_TRUE(body->mDynamic);
             EXPECT_EQ(body->mVelocity.x, 0.0f);
             EXPECT_EQ(body->mForce.x, 0.0f);
             EXPECT_EQ(player->mSkeleton->time_scale, 1.0f);
             EXPECT_FALSE(collider->mIsGhost);
         }},
        {"Block", "character_block (once)",
         [&] {
             // The block lifts the offset from 0.5 to 0.825 and widens the collider from 1 to
             // 1.75. Leaving has to undo both.
             EXPECT_FLOAT_EQ(collider->mOffset.Get().x, 0.325f);
             EXPECT_FLOAT_EQ(collider->mOffset.Get().y, 0.825f);
             EXPECT_FLOAT_EQ(collider->mSize.Get().x, 1.75f);
         },
         [&] {
             EXPECT_FLOAT_EQ(collider->mOffset.Get().y, 0.5f);
             EXPECT_FLOAT_EQ(collider->mSize.Get().x, 1.0f);
         }},
        {"Grab", "character_grab (once)",
         [&] {
             EXPECT_EQ(body->mVelocity.x, 0.0f);
             ASSERT_EQ(player->mOwner->mChildren.size(), 1u);
             EXPECT_EQ(player->mOwner->mChildren[0]->mName, "hitbox");
             // The hit box exists from the grab's first moment but is switched off, and comes out
             // only part way through the animation.
             EXPECT_FALSE(player->mOwner->mChildren[0]->mEnabled);
         },
         [&] { EXPECT_TRUE(player->mOwner->mChildren.empty()); }},
    };
    for (const EffectCase& c : cases) {
        Force(player, "Idle");
        EXPECT_EQ(TrackZero(player), "character_idle (looping)");
        // Values that are not zero, so that a state which clears the speed or the force can be
        // told from one that leaves them alone. The displacement to the right also settles the
        // side of the dash and the grab.
        body->mVelocity = ZEVec2(1, 0);
        body->mForce = ZEVec2(3, 3);
        player->mDisplacement = ZEVec2(0.2f, 0);
        Force(player, c.state);
        ASSERT_EQ(StateOf(player), c.state);
        EXPECT_EQ(TrackZero(player), c.animation) << c.state;
        {
            SCOPED_TRACE(std::string("entering ") + c.state);
            c.entered();
        }
        // Left from outside before its own end: only Idle is taken by every state.
        Force(player, "Idle");
        ASSERT_EQ(StateOf(player), "Idle") << c.state;
        SCOPED_TRACE(std::string("leaving ") + c.state);
        c.left();
    }
}

// Asks the state directly about each target, itself included: a second stun can't restart one that
// is running.
TEST_F(MovementTest, StunGivesWayToIdleAlone) {
    Player* player = Fresh();
    Force(player, "Stun");
    Logic::State* stun = player->MovementState();
    Logic::StateMachine* machine = player->Machine(Player::kMovement);
    for (Logic::State* target : machine->mStates)
        EXPECT_EQ(stun->CanTransition(target), target->mName == "Idle") << target->mName;
    // Its time is the one asked for; the stun ends then.
    Force(player, "Idle");
    StunZELMessage stunFor;
    stunFor.mStunTime = 0.5f;
    player->PassToMovementState(&stunFor);
    // The first of these steps only enters the stun, so after 30 of them its half second is not
    // over yet. Two more are enough to pass it.
    MachineSteps(30);
    EXPECT_EQ(StateOf(player), "Stun");
    MachineSteps(2);
    EXPECT_EQ(StateOf(player), "Idle");
}

// The displacement is what the states see of the body's real movement, so writing it by hand shows
// each of their decisions without any physics.
TEST_F(MovementTest, DisplacementEndsRunsAndFallsAndTheJumpsRise) {
    struct UpdateCase {
        const char* from;
        ZEVec2 displacement;
        bool wall;
        bool anticipation;
        const char* to;
    };
    // The rows close in on the limits: a run stops at 0.02 a frame but not at 0.05, and turns into
    // a fall at -0.03 but not at -0.02. A fall that no longer sinks ends in Move or Idle by its
    // sideways movement. Touching a wall puts the stop or the landing off.
    const UpdateCase cases[] = {
        {"Move", ZEVec2(0.02f, 0), false, false, "Idle"},
        {"Move", ZEVec2(-0.02f, 0), false, false, "Idle"},
        {"Move", ZEVec2(0.02f, 0), true, false, "Move"},
        {"Move", ZEVec2(0.05f, 0), false, false, "Move"},
        {"Move", ZEVec2(0.05f, -0.03f), false, false, "Fall"},
        {"Move", ZEVec2(0.05f, -0.02f), false, false, "Move"},
        {"Jump", ZEVec2(0, 0.1f), false, false, "Jump"},
        {"Jump", ZEVec2(0, 0), false, true, "Jump"},
        {"Jump", ZEVec2(0, 0), false, false, "Fall"},
        {"Fall", ZEVec2(0.1f, -0.2f), false, false, "Fall"},
        {"Fall", ZEVec2(0.1f, 0), false, false, "Move"},
        {"Fall", ZEVec2(0, 0), false, false, "Idle"},
        {"Fall", ZEVec2(0, 0), true, false, "Fall"},
    };
    for (const UpdateCase& c : cases) {
        const std::string label = std::string(c.from) + " moved (" + std::to_string(c.displacement.x) + ", " +
                                  std::to_string(c.displacement.y) + ")" + (c.wall ? " at a wall" : "");
        Player* player = Fresh();
        Force(player, c.from);
        // Written after the state is forced, because entering Jump sets mJumpAnticipation and
        // would overwrite the row's value.
        player->mDisplacement = c.displacement;
        player->mWallContact = c.wall;
        player->mJumpAnticipation = c.anticipation;
        MachineSteps();
        EXPECT_EQ(StateOf(player), c.to) << label;
        if (c.wall) {
            EXPECT_FALSE(player->mWallContact) << label << ": the wall keeps it once";
        }
    }

    // The wall held the run; without it the next step stops.
    Player* player = Fresh();
    Force(player, "Move");
    player->mDisplacement = ZEVec2(0, 0);
    player->mWallContact = true;
    // The first step uses up the wall contact and stays in Move; the second finds no displacement
    // and no wall, and stops.
    MachineSteps(2);
    EXPECT_EQ(StateOf(player), "Idle");
}

// The numbers follow from a highest point of 2.3: the speed is 2 x 2.3 / air time and the gravity
// is that speed / air time. For 0.5 seconds this gives 4.6 / 0.5 = 9.2 and 9.2 / 0.5 = 18.4.
TEST_F(MovementTest, JumpRisesByItsAirTime) {
    struct JumpCase {
        float airTime;
        float speed;
        float gravity;
    };
    const JumpCase cases[] = {{0.4375f, 10.514286f, 24.032654f}, {0.5f, 9.2f, 18.4f}};
    for (const JumpCase& c : cases) {
        Player* player = Fresh();
        // Must be set before the jump is entered, since that is when the speed and gravity are
        // worked out.
        player->mAirTime = c.airTime;
        Force(player, "Jump");
        EXPECT_NEAR(player->mJumpSpeed, c.speed, 1e-3) << c.airTime;
        EXPECT_NEAR(player->mJumpGravity, c.gravity, 1e-3) << c.airTime;
        // The vertical speed falls from the jump speed to 0 over the air time.
        for (int frame = 1; frame <= 3; ++frame) {
            MachineSteps();
            EXPECT_NEAR(player->mBody->mVelocity.y, c.speed - c.gravity * frame / 60.0f, 1e-3) << c.airTime;
        }
        EXPECT_NEAR(c.speed - c.gravity * c.airTime, 0.0f, 1e-3);
        EXPECT_NEAR(c.speed * c.airTime / 2, 2.3f, 1e-3) << "the highest point";
    }

    // On the floor through whole frames: the anticipation ends, takeoff follows, and the fall.
    AddFloor(0.0f);
    Player* player = Fresh();
    Step(10);
    ASSERT_TRUE(player->mCanJump);
    JumpZELMessage jump;
    player->PassToMovementState(&jump);
    // The message uses up the permission at once, before the machine has even changed state, so a
    // second message in the same frame can't ask for another jump.
    EXPECT_FALSE(player->mCanJump);
    Step();
    ASSERT_EQ(StateOf(player), "Jump");
    float highest = 0.0f;
    std::vector<std::string> states;
    for (int frame = 0; frame < 120; ++frame) {
        Step();
        highest = std::max(highest, TransformOf(player)->mWorld.mPosition.y);
        // Only changes are noted, so 120 frames shrink to the order of the states, and a short
        // slip into a state that doesn't belong there would show.
        if (states.empty() || states.back() != StateOf(player))
            states.push_back(StateOf(player));
        // A third of a second in, the anticipation must have handed over to the takeoff, which
        // loops for as long as the rise goes on.
        if (frame == 20) {
            EXPECT_EQ(TrackZero(player), "character_jump_takeoff (looping)");
        }
    }
    EXPECT_EQ(states, (std::vector<std::string>{"Jump", "Fall", "Idle"}));
    // The level's drag takes a sixteenth off each step.
    EXPECT_NEAR(highest, 2.3f * 0.9375f, 0.1f);
    EXPECT_NEAR(TransformOf(player)->mWorld.mPosition.y, 0.0f, 0.02f);
}

// Here the dash ends by its own time. From Jump or Fall it returns to the same state, from Idle or
// Move it goes to Move, and the speed from before it comes back with a fifth of the dash added.
TEST_F(MovementTest, DashReturnsByTheStateBeforeItWithAFifthOfItsSpeed) {
    struct DashCase {
        const char* before;
        const char* after;
        float side;
    };
    const DashCase cases[] = {{"Jump", "Jump", 1}, {"Fall", "Fall", 1}, {"Idle", "Move", -1}, {"Move", "Move", 1}};
    for (const DashCase& c : cases) {
        Player* player = Fresh();
        rigidbody* body = player->mBody;
        Force(player, c.before);
        // Set between the two states: entering the first may change these values, and the dash
        // keeps what it finds here to give back at its end.
        body->mVelocity = ZEVec2(1, 2);
        body->mGravity = ZEVec2(0, -1);
        player->mDisplacement = ZEVec2(c.side * 0.1f, 0);
        Force(player, "Dash");
        const float dash = c.side * 7.5f * 0.016f * 50.0f;
        ASSERT_NEAR(body->mVelocity.x, dash, 1e-4) << c.before;
        // 0.35 s.
        MachineSteps(20);
        // Twenty steps are 0.333 seconds, just short of the dash's 0.35.
        EXPECT_EQ(StateOf(player), "Dash") << c.before;
        // Stops at the step in which the dash ends, because another step would let the next state
        // change the velocity before it is compared.
        for (int step = 0; step < 2 && StateOf(player) == "Dash"; ++step)
            MachineSteps();
        EXPECT_FALSE(player->mAbilityReady) << c.before;
        EXPECT_NE(StateOf(player), "Dash") << c.before;
        if (std::string(c.after) != "Jump") {
            EXPECT_EQ(StateOf(player), c.after) << c.before;
            // The dash is 6 to the right or -6 to the left, so the results are 1 + 1.2 = 2.2 and,
            // for the row starting in Idle, 1 - 1.2 = -0.2.
            EXPECT_NEAR(body->mVelocity.x, 1.0f + dash / 5, 1e-4) << c.before;
            EXPECT_NEAR(body->mVelocity.y, 2.0f, 1e-4) << c.before;
        } else {
            // A new jump: its rise replaces the vertical speed.
            EXPECT_EQ(StateOf(player), "Jump");
            EXPECT_NEAR(body->mVelocity.x, 1.0f + dash / 5, 1e-4);
        }
        EXPECT_EQ(body->mDrag, 0.0625f) << c.before;
    }
}

TEST_F(MovementTest, GrabbedDashKeepsTheGrabsPushAndAnOutsideEndRestoresTheBody) {
    Player* player = Fresh();
    rigidbody* body = player->mBody;
    body->mVelocity = ZEVec2(1, 2);
    Force(player, "Dash");
    PlayerGrabbedZELMessage grabbed;
    grabbed.mGrabDirection = -1;
    // The dash gives the body its values back and takes the push within this call, while the
    // machine is still in Dash. Its exit, a step later, must not restore them a second time over
    // the push.
    player->PassToMovementState(&grabbed);
    EXPECT_EQ(body->mDrag, 0.0625f) << "the body has its values back at once";
    EXPECT_FALSE(player->mAbilityReady);
    EXPECT_EQ(body->mForce.x, -15.0f);
    EXPECT_EQ(body->mForce.y, 7.0f);
    MachineSteps();
    EXPECT_EQ(StateOf(player), "Stun");
    EXPECT_EQ(body->mForce.x, -15.0f) << "leaving the dash did not undo the push";
    EXPECT_EQ(StateNamed<Player::State_Stun>(player, "Stun")->mDuration, 2.0f);

    // The double jump ends a dash from outside: the body's values come back.
    Player* jumper = Fresh();
    jumper->mBody->mVelocity = ZEVec2(1, 2);
    Force(jumper, "Dash");
    // Both flags are set by hand so that the double jump can be asked for in the middle of a dash,
    // with no first jump before it.
    jumper->mPotionActive = true;
    jumper->mDoubleJumpArmed = true;
    jumper->DoubleJump();
    MachineSteps();
    EXPECT_EQ(StateOf(jumper), "Jump");
    EXPECT_EQ(jumper->mBody->mDrag, 0.0625f);
    // The speed from before the dash and nothing more: the added fifth belongs to a dash that runs
    // its full time.
    EXPECT_EQ(jumper->mBody->mVelocity.x, 1.0f);
}

TEST_F(MovementTest, BlockGrowsTheColliderAndGivesBackItsSizeEachTime) {
    Player* player = Fresh(1);
    ZELBoxCollider2D* collider = player->Collider();
    // Copies, not references, so the later checks compare with the collider as it was before the
    // first block.
    const ZEVec2 offset = collider->mOffset;
    const ZEVec2 size = collider->mSize;
    // Done twice because a block that failed to give back all it added would only drift further:
    // the width has to go 1, 1.75, 1, 1.75, 1. Force enters the second block although the first
    // has used up the ability.
    for (int block = 0; block < 2; ++block) {
        Force(player, "Block");
        EXPECT_FLOAT_EQ(collider->mSize.Get().x, size.x + 0.75f) << block;
        // A block lasts one second, or 60 steps: 59 stay inside it, and two more go past its end
        // whichever way the last fraction rounds.
        MachineSteps(59);
        EXPECT_EQ(StateOf(player), "Block");
        MachineSteps(2);
        EXPECT_EQ(StateOf(player), "Idle") << block;
        EXPECT_FALSE(player->mAbilityReady);
        EXPECT_FLOAT_EQ(collider->mOffset.Get().x, offset.x) << block;
        EXPECT_FLOAT_EQ(collider->mOffset.Get().y, offset.y) << block;
        EXPECT_FLOAT_EQ(collider->mSize.Get().x, size.x) << block;
        EXPECT_FLOAT_EQ(collider->mSize.Get().y, size.y) << block;
    }
    // Cut short by a grab: the ability stays ready and the collider is as before.
    player->mAbilityReady = true;
    Force(player, "Block");
    PlayerGrabbedZELMessage grabbed;
    player->PassToMovementState(&grabbed);
    MachineSteps();
    EXPECT_EQ(StateOf(player), "Stun");
    EXPECT_TRUE(player->mAbilityReady);
    EXPECT_FLOAT_EQ(collider->mOffset.Get().y, offset.y);
    EXPECT_FLOAT_EQ(collider->mSize.Get().x, size.x);
}

TEST_F(MovementTest, BlockerStunsAPlayerItTouchesForThreeSeconds) {
    AddFloor(0.0f);
    Player* blocker = Fresh(1);
    // Two colliders of width 1 touch only when their middles are less than 1 apart, so with the
    // blocker at x 0 a player at 1.2 stands clear until the block widens one of them.
    Player* touched = Begun("player2", PlayerJson(1, 0), ZEVec2(1.2f, 0));
    Step(5);
    Force(blocker, "Block");
    // The grown collider reaches the player beside it.
    Step(2);
    ASSERT_EQ(StateOf(touched), "Stun");
    EXPECT_EQ(StateNamed<Player::State_Stun>(touched, "Stun")->mDuration, 3.0f);
    int stunnedFrames = 0;
    // The limit of 400 turns a stun that doesn't end into a failed check instead of an endless
    // loop.
    while (StateOf(touched) == "Stun" && stunnedFrames < 400) {
        Step();
        ++stunnedFrames;
    }
    // Three seconds at 60 frames each, with two frames to spare for the steps between the contact
    // and the first count.
    EXPECT_NEAR(stunnedFrames, 180, 2) << "more contacts did not lengthen the stun";
}

// Follows the hit box through the whole grab: made switched off and in place, switched on at the
// character's share of the animation, and destroyed together with the end of the state.
TEST_F(MovementTest, GrabPutsOutItsHitBoxPartWayThroughAndRemovesItAfterOneSecond) {
    struct GrabCase {
        int type;
        float reach;
    };
    for (const GrabCase& c : {GrabCase{2, 0.6f}, GrabCase{8, 0.35f}, GrabCase{5, 0.35f}}) {
        Player* player = Fresh(c.type);
        TransformComp* transform = TransformOf(player);
        // Away from the origin, so that the hit box's place is seen to follow the player's.
        transform->mLocal.mPosition = ZEVec3(2, 1, 0);
        TransformPass();
        player->mDisplacement = ZEVec2(0.1f, 0);
        Force(player, "Grab");
        ASSERT_EQ(player->mOwner->mChildren.size(), 1u);
        GameObject* hitbox = player->mOwner->mChildren[0];
        const float scaleX = transform->mLocal.mScale.x;
        TransformPass();
        const ZEVec3& at = hitbox->GetComp<TransformComp>()->mWorld.mPosition;
        // Half the player's scaled width and then half the box's 2.5, so the box begins at the
        // player's edge. Type 2 gives 2 + 0.5 + 1.25 = 3.75, and type 5, scaled by 1.2, gives 2 +
        // 0.6 + 1.25 = 3.85.
        EXPECT_NEAR(at.x, 2 + scaleX * 0.5f + 1.25f, 1e-4) << c.type;
        EXPECT_NEAR(at.y, 2.0f, 1e-4) << c.type;
        ZELBoxCollider2D* box = hitbox->GetComp<ZELBoxCollider2D>();
        EXPECT_TRUE(box->mIsGhost);
        EXPECT_EQ(box->mSize.Get().x, 2.5f);
        EXPECT_EQ(box->mSize.Get().y, 0.5f);
        EXPECT_EQ(hitbox->GetComp<hitboxComp>()->mGrabDirection, -1) << "pulled towards a grabber facing right";

        const float opens = c.reach * TrackZeroDuration(player->mSkeleton);
        int frame = 0;
        // Counts the steps until the box is switched on, and gives up after the grab's full
        // second.
        while (!hitbox->mEnabled && frame < 60) {
            MachineSteps();
            ++frame;
        }
        EXPECT_NEAR(frame / 60.0f, opens, 1.0f / 60 + 1e-4) << c.type;
        // Brings the total to 59 steps whatever the loop above used: after 36 of them, 23 are
        // left. The two that follow pass the one second.
        MachineSteps(60 - frame - 1);
        EXPECT_EQ(StateOf(player), "Grab") << c.type;
        MachineSteps(2);
        EXPECT_EQ(StateOf(player), "Idle") << c.type;
        EXPECT_TRUE(player->mOwner->mChildren.empty()) << c.type;
        // Read before the scene's Update at the end of the pass, while the destroyed object can
        // still be looked at.
        EXPECT_TRUE(hitbox->mDestroyed) << c.type;
        EXPECT_FALSE(player->mAbilityReady);
        mMain->Update();
    }
}

// Only a score of exactly 0 is spared. The cost isn't held back at zero: 10 becomes -5, and -5
// becomes -20.
TEST_F(MovementTest, StunCostsFifteenPointsUnlessThereAreNone) {
    struct ScoreCase {
        int before;
        int after;
    };
    for (const ScoreCase& c : {ScoreCase{10, -5}, ScoreCase{0, 0}, ScoreCase{-5, -20}, ScoreCase{100, 85}}) {
        Player* player = Fresh();
        GetSingleton<Puntuations>()->mScores[0] = c.before;
        Force(player, "Stun");
        EXPECT_EQ(GetSingleton<Puntuations>()->mScores[0], c.after) << c.before;
    }
    // A player with no entry yet gets one at 0, and keeps it.
    GetSingleton<Puntuations>()->mScores.clear();
    Force(Fresh(), "Stun");
    // Asked before the score is read, since reading a map with [] would itself create the entry at
    // 0.
    ASSERT_EQ(GetSingleton<Puntuations>()->mScores.count(0), 1u);
    EXPECT_EQ(GetSingleton<Puntuations>()->mScores[0], 0);
}

// The speed belongs to the stun alone, so leaving it has to set 1 again or the animations after it
// would run fast too.
TEST_F(MovementTest, StunAnimationPlaysFasterForHanselAndGretelAndPeterPan) {
    struct ScaleCase {
        int type;
        float scale;
    };
    for (const ScaleCase& c : {ScaleCase{1, 2.0f}, ScaleCase{3, 1.3f}, ScaleCase{0, 1.0f}, ScaleCase{8, 1.0f}}) {
        Player* player = Fresh(c.type);
        Force(player, "Stun");
        EXPECT_EQ(player->mSkeleton->time_scale, c.scale) << c.type;
        Force(player, "Idle");
        EXPECT_EQ(player->mSkeleton->time_scale, 1.0f) << c.type;
    }
}

// Five seconds are 300 frames. After 299 the ability is still out; two more are given because a
// sum of sixtieths may reach 5 a frame late.
TEST_F(MovementTest, AbilityIsReadyAgainFiveSecondsAfterItsUse) {
    Player* player = Fresh();
    Force(player, "Block");
    Force(player, "Idle");
    // Set by hand, because the block above was ended from outside and so did not spend the
    // ability.
    player->mAbilityReady = false;
    player->mAbilityTime = 0.0f;
    for (int frame = 0; frame < 299; ++frame)
        player->FrameUpdate();
    EXPECT_FALSE(player->mAbilityReady);
    player->FrameUpdate();
    player->FrameUpdate();
    EXPECT_TRUE(player->mAbilityReady);
    // The time is back at 0, so the next use counts its five seconds from the start.
    EXPECT_EQ(player->mAbilityTime, 0.0f);
}

} // namespace
} // namespace ZEL
