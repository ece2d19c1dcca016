// The player component: what it hears and under which senders, its announcement, its facing, what
// its contacts tell it, potions, the character choice, respawns, its file keys, and what it does
// when its object lacks a part it needs.
#include "Game/Flow/Challenges.h"
#include "Game/Level/BouncingPlat.h"
#include "Game/Level/MovablePlatform.h"
#include "Game/Level/OutOfBounds.h"
#include "Game/Level/Spikes.h"
#include "Game/Level/Turret.h"
#include "Game/UI/HUD.h"
#include "PlayerKit.h"

#include <cmath>

namespace ZEL {
namespace {

using namespace PlayerKit;
using TestKit::CountLines;
using TestKit::Printed;

// Movement entry 0 holds only State_Probe, so whatever the player passes on to its movement state
// ends up in mSeen, in order. The attachment machine stays as entry 1, because the player reads
// its machines by position. "State_Probe" can be made from its name because SetUp registers it
// with the factory.
json ProbeBrain() {
    return json::array({{{"InitState", "Probe"}, {"States", {{{"_type", "State_Probe"}, {"name", "Probe"}}}}},
                        AttachmentBrain()});
}

// Hears getPlayer under a space.
struct Announcements {
    // Keeps the pointer and not the object, so the lists compared below hold only while the
    // announced objects are alive.
    void On(getPlayer* message) { mObjects.push_back(message->mPlayerObject); }
    std::vector<GameObject*> mObjects;
};

// Thirteen messages go out but eleven names are expected: the announcement and the potion change
// fields of the player and are not passed to the movement state. Spikes, bullet and out-of-bounds
// each arrive there as a StunZELMessage, while the bounce and the contact arrive under their own
// types.
TEST_F(PlayerTest, ThirteenHandlersHearTheirSendersAndNoneAfterShutdown) {
    GameObject* object = MakePlayer("player1", PlayerJson(0, 0, ProbeBrain()));
    Begin(object);
    Player* player = object->GetComp<Player>();
    auto* probe = dynamic_cast<State_Probe*>(player->MovementState());
    ASSERT_NE(probe, nullptr);
    // The input messages are sent under the controller component, the stun and grab under the
    // Player component, the hazards and contacts under the object, and the announcement and potion
    // under the space. A message sent under the wrong one of these keys would leave a gap in
    // mSeen.
    IComp* controller = object->GetComp<inputController>();
    // Built but never begun: it serves only as the object named in the announcement, and its
    // Player is what mOtherPlayer must point to.
    GameObject* other = MakePlayer("player2", PlayerJson(1, 1));

    // Every message of the table under its sender key, once.
    auto sendAll = [&] {
        ZELMessageDispatcher* d = Dispatcher();
        JumpZELMessage jump;
        MoveRightZELMessage right;
        MoveLeftZELMessage left;
        SkillUseZELMessage skill;
        StunZELMessage stun;
        PlayerGrabbedZELMessage grabbed;
        spikesTouched spikes;
        BouncingPlatTouched bounce;
        bulletTouched bullet;
        outOfBounds out;
        getPlayer announce;
        announce.mPlayerObject = other;
        powerUpUse potion;
        // Type 7 is neither 0, used for speed in the tests below, nor 1, used for the double jump,
        // so the check rests on the active flag alone and not on a potion's effect.
        potion.mPotionType = 7;
        potion.mActive = true;
        collisionEnter contact;
        d->SendMessage(controller, &jump);
        d->SendMessage(controller, &right);
        d->SendMessage(controller, &left);
        d->SendMessage(controller, &skill);
        d->SendMessage(player, &stun);
        d->SendMessage(player, &grabbed);
        d->SendMessage(object, &spikes);
        d->SendMessage(object, &bounce);
        d->SendMessage(object, &bullet);
        d->SendMessage(object, &out);
        d->SendMessage(Main(), &announce);
        d->SendMessage(Main(), &potion);
        d->SendMessage(object, &contact);
    };
    sendAll();
    // The three hazards reach the state as stuns.
    EXPECT_EQ(probe->mSeen, (std::vector<std::string>{"JumpZELMessage", "MoveRightZELMessage", "MoveLeftZELMessage",
                                                      "SkillUseZELMessage", "StunZELMessage", "PlayerGrabbedZELMessage",
                                                      "StunZELMessage", "BouncingPlatTouched", "StunZELMessage",
                                                      "StunZELMessage", "collisionEnter"}));
    // These three fields stand for what the list of names can't show: the announcement and the
    // potion were heard, and the spikes' stun was marked apart from the other stuns.
    EXPECT_EQ(player->mOtherPlayer, other->GetComp<Player>());
    EXPECT_TRUE(player->mPotionActive);
    EXPECT_TRUE(player->mSpikeStun);

    // The fields are put back after Shutdown and before the second round; otherwise values left by
    // the first round would hide whether a handler still ran.
    player->Shutdown();
    probe->mSeen.clear();
    player->mOtherPlayer = nullptr;
    player->mPotionActive = false;
    sendAll();
    EXPECT_TRUE(probe->mSeen.empty());
    EXPECT_EQ(player->mOtherPlayer, nullptr);
    EXPECT_FALSE(player->mPotionActive);
    // Unsubscribing is not enough: the logic system steps the components in this list, so a player
    // that has shut down must be gone from it too.
    const auto& stepped = GetSingleton<LogicSystem>()->mComps;
    EXPECT_EQ(std::count(stepped.begin(), stepped.end(), player), 0);
}

TEST_F(PlayerTest, EachPlayerAnnouncesItselfOnceInItsFirstFrameAndLearnsTheOther) {
    Announcements heard;
    // Subscribed before either player begins, so an announcement made too early, during Initialize
    // or Start, would show up in the empty check below.
    Dispatcher()->Subscribe(Main(), &heard, &Announcements::On);
    Player* first = Begun("player1", PlayerJson(0, 0));
    Player* second = Begun("player2", PlayerJson(1, 1), ZEVec2(3, 0));
    EXPECT_TRUE(heard.mObjects.empty()) << "nothing is announced at Start";
    // One frame is enough for the announcements; the other two show that they are not repeated.
    // The list is compared in order, so the player begun first must also announce first.
    Step(3);
    EXPECT_EQ(heard.mObjects, (std::vector<GameObject*>{first->mOwner, second->mOwner}));
    EXPECT_EQ(first->mOtherPlayer, second);
    EXPECT_EQ(second->mOtherPlayer, first);

    // An announcement of its own object changes nothing.
    getPlayer own;
    // The player listens under the same space it announces under, so it hears itself. Without a
    // check for its own object, mOtherPlayer would end up pointing to the player itself.
    own.mPlayerObject = first->mOwner;
    Dispatcher()->SendMessage(Main(), &own);
    EXPECT_EQ(first->mOtherPlayer, second);
}

TEST_F(PlayerTest, PlayerFacesItsLastDirectionOfTravel) {
    Player* player = Begun("player1", PlayerJson(0, 0), ZEVec2(-2, 0));
    TransformComp* transform = TransformOf(player);
    // The first frame's displacement is the whole position.
    player->FrameUpdate();
    // The player stands at x = -2 and no earlier position is known, so the displacement comes out
    // as -2 and the player turns left without having moved.
    player->LateUpdate();
    EXPECT_EQ(player->mFacing, -1);
    EXPECT_LT(transform->mLocal.mScale.x, 0.0f);
    struct Move {
        float dx;
        int facing;
    };
    // Rows with dx 0 must keep the facing of the row before, in both directions. The -0.01 row
    // shows that a very small step is enough to turn the player.
    const Move moves[] = {{0.0f, -1}, {0.5f, 1}, {0.0f, 1}, {-0.01f, -1}, {0.0f, -1}, {0.2f, 1}};
    for (const Move& move : moves) {
        player->FrameUpdate();
        transform->mLocal.mPosition.x += move.dx;
        player->LateUpdate();
        EXPECT_EQ(player->mFacing, move.facing) << move.dx;
        // The object is built with scale 1, so the x scale equals the facing itself: turning flips
        // the sign and leaves the size alone.
        EXPECT_EQ(transform->mLocal.mScale.x, static_cast<float>(move.facing)) << move.dx;
        // The displacement covers one frame and not the running total: in the fourth row the
        // player has gone 0.49 in all, yet -0.01 is expected.
        EXPECT_NEAR(player->mDisplacement.x, move.dx, 1e-5);
    }
}

TEST_F(PlayerTest, ContactsTellStandingAndWallsOnlyOfStaticColliders) {
    Player* player = Begun("player1", PlayerJson(0, 0));
    GameObject* floor = AddFloor(-5.0f);
    GameObject* crate = AddObject(Main(), "Crate", ZEVec3(9, 9, 0), ZEVec2(1, 1));
    // mIsStatic is left at its default here, unlike the floor's box, so the two boxes let a row
    // change that one property and keep the same normal.
    ZELBoxCollider2D* dynamicBox = crate->AddComp<ZELBoxCollider2D>();
    GameObject* trigger = AddObject(Main(), "CameraTrigger", ZEVec3(9, 9, 0), ZEVec2(1, 1));
    ZELBoxCollider2D* staticBox = floor->GetComp<ZELBoxCollider2D>();
    struct ContactCase {
        const char* label;
        ZEVec2 normal;
        bool staticB;
        bool cameraTrigger;
        bool canJump;
        bool wall;
    };
    // The normal points from the player to what it touches, so (0, -1) is ground. The two slopes
    // bracket the limit for standing: (-0.9999, -0.0141) lies about 0.8 degrees below the
    // horizontal and counts as neither ground nor wall, while (0.98, -0.199) lies about 11.5
    // degrees below it and allows a jump.
    const ContactCase cases[] = {
        {"floor below, normal straight down", ZEVec2(0, -1), true, false, true, false},
        {"wall to the right", ZEVec2(1, 0), true, false, false, true},
        {"wall to the left", ZEVec2(-1, 0), true, false, false, true},
        {"dynamic collider below", ZEVec2(0, -1), false, false, false, false},
        {"static collider above", ZEVec2(0, 1), true, false, false, false},
        {"slope past the angle's edge", ZEVec2(-0.9999f, -0.0141f), true, false, false, false},
        {"steep slope inside it", ZEVec2(0.98f, -0.199f), true, false, true, false},
        {"a camera trigger is not heard", ZEVec2(0, -1), true, true, false, false},
    };
    for (const ContactCase& c : cases) {
        // Both flags are cleared for each row, since a contact that tells nothing leaves them as
        // they were and a true from the row before would carry over.
        player->mCanJump = false;
        player->mWallContact = false;
        collisionEnter contact;
        contact.contact.normal = c.normal;
        contact.contact.colliderA = player->Collider();
        contact.contact.colliderB = c.staticB ? staticBox : dynamicBox;
        // The trigger row still carries the floor's static box and a straight-down normal, which
        // would otherwise allow a jump. Only otherObject differs, so the refusal must come from
        // there.
        contact.otherObject = c.cameraTrigger ? trigger : c.staticB ? floor : crate;
        Dispatcher()->SendMessage(player->mOwner, &contact);
        EXPECT_EQ(player->mCanJump, c.canJump) << c.label;
        EXPECT_EQ(player->mWallContact, c.wall) << c.label;
    }
}

TEST_F(PlayerTest, StandingOnTheFloorLetsThePlayerJump) {
    AddFloor(0.0f);
    // The player starts 0.2 above the floor and has 30 frames, half a second, to fall and settle.
    // Its box is 1 high with an offset of 0.5, so its lower edge is at the object's own position,
    // which is why the position can be compared with the floor's top.
    Player* player = Begun("player1", PlayerJson(0, 0), ZEVec2(0, 0.2f));
    Step(30);
    EXPECT_TRUE(player->mCanJump);
    EXPECT_NEAR(TransformOf(player)->mWorld.mPosition.y, 0.0f, 0.02f) << "the feet rest on the floor's top";
    EXPECT_EQ(StateOf(player), "Idle");
}

TEST_F(PlayerTest, RotTunnelEndsAFallAtOnceAndNothingElse) {
    Player* player = Begun("player1", PlayerJson(0, 0));
    GameObject* tunnel = AddObject(Main(), "Tunnel", ZEVec3(0, 0, 0), ZEVec2(1, 1));
    tunnel->mTag = "RotTunnel";
    for (const char* from : {"Fall", "Move", "Jump"}) {
        // Force clears a pending change before asking for its own and then updates the machine, so
        // each row truly starts in the named state, whatever the row before asked for.
        Force(player, from);
        ASSERT_EQ(StateOf(player), from);
        player->mCanJump = false;
        collisionEnter contact;
        contact.otherObject = tunnel;
        Dispatcher()->SendMessage(player->mOwner, &contact);
        const bool falling = std::string(from) == "Fall";
        EXPECT_EQ(player->mCanJump, falling) << from;
        Logic::StateMachine* machine = player->Machine(Player::kMovement);
        // The machine is not updated after the contact, so the request is read from mNextState.
        // With no request, that still names the state the player is in.
        EXPECT_EQ(machine->mNextState->mName, falling ? "Idle" : from) << from;
    }
}

TEST_F(PlayerTest, SpeedPotionScalesTheMoveForceUntilItsTimeRunsOut) {
    json keys = PlayerJson(0, 0);
    // 50 is far from the fixed 0.5 that the potion's end sets, so the test can tell a return to
    // the old force from the fixed one. With the usual 0.5 both would look alike.
    keys["Move Force"] = 50.0;
    Player* player = Begun("player1", keys);
    ASSERT_EQ(player->mMoveForce.x, 50.0f);
    powerUpUse speed;
    speed.mPlayerIndex = 0;
    speed.mActive = true;
    speed.mPotionType = 0;
    speed.mFactor = 1.5f;
    // Same potion, different index: every player hears uses under "Main", so the index is what
    // keeps one player's potion from speeding up the other.
    powerUpUse otherPlayers = speed;
    otherPlayers.mPlayerIndex = 1;
    Dispatcher()->SendMessage(Main(), &otherPlayers);
    EXPECT_EQ(player->mMoveForce.x, 50.0f) << "another player's potion";
    Dispatcher()->SendMessage(Main(), &speed);
    EXPECT_EQ(player->mMoveForce.x, 75.0f);
    EXPECT_EQ(player->mMoveForce.y, 0.0f);
    // 3 s later the force is the fixed (0.5, 0), not what it was before.
    for (int frame = 0; frame < 179; ++frame)
        player->FrameUpdate();
    // 179 frames of 1/60 s make 2.983 s, just short of the 3 s. Two more make 3.017 s; the extra
    // frame leaves room for rounding in the summed time.
    EXPECT_EQ(player->mMoveForce.x, 75.0f);
    for (int frame = 0; frame < 2; ++frame)
        player->FrameUpdate();
    EXPECT_EQ(player->mMoveForce.x, 0.5f);
    EXPECT_EQ(player->mMoveForce.y, 0.0f);
    EXPECT_FALSE(player->mPotionActive);
    // The clock is back at its full 3 s once the effect ends, ready for the next potion.
    EXPECT_FLOAT_EQ(player->mPotionTime, 3.0f);
}

TEST_F(PlayerTest, ASecondSpeedPotionMultipliesAgainAndEndsWithTheFirstOnesTime) {
    json keys = PlayerJson(0, 0);
    keys["Move Force"] = 50.0;
    Player* player = Begun("player1", keys);
    powerUpUse speed;
    speed.mActive = true;
    speed.mPotionType = 0;
    speed.mFactor = 1.5f;
    Dispatcher()->SendMessage(Main(), &speed);
    for (int frame = 0; frame < 120; ++frame)
        player->FrameUpdate();
    // The second use comes after 120 frames, or 2 s, while the first is still running. It
    // multiplies the force already raised: 50 * 1.5 = 75, then 75 * 1.5 = 112.5.
    Dispatcher()->SendMessage(Main(), &speed);
    EXPECT_EQ(player->mMoveForce.x, 112.5f);
    EXPECT_NEAR(player->mPotionTime, 1.0f, 1e-4) << "the clock is not wound back";
    // Only 1 s is left on the first potion's clock, so 61 frames end both uses together, one
    // second after the second was taken.
    for (int frame = 0; frame < 61; ++frame)
        player->FrameUpdate();
    EXPECT_EQ(player->mMoveForce.x, 0.5f);
    EXPECT_FALSE(player->mPotionActive);
    // A speed use with its active flag clear sets the fixed force at once, as the end does.
    player->mMoveForce = ZEVec2(50, 0);
    speed.mActive = false;
    Dispatcher()->SendMessage(Main(), &speed);
    EXPECT_EQ(player->mMoveForce.x, 0.5f);
    EXPECT_FALSE(player->mPotionActive);
}

TEST_F(PlayerTest, ADoubleJumpPotionGivesOneJumpAndNoMore) {
    Player* player = Begun("player1", PlayerJson(0, 0));
    player->mBody->mVelocity = ZEVec2(0, 0);
    powerUpUse potion;
    potion.mPotionType = 1;
    potion.mActive = true;
    Dispatcher()->SendMessage(Main(), &potion);
    const float kicked = player->mBody->mVelocity.y;
    EXPECT_GT(kicked, 0.0f);
    // Called directly, with no new potion: the velocity must stay exactly the same, which shows
    // that the jump was marked as used by the potion's own handler.
    player->DoubleJump();
    EXPECT_EQ(player->mBody->mVelocity.y, kicked) << "the potion's jump is spent";
    Dispatcher()->SendMessage(Main(), &potion);
    // The kick is added to the velocity and does not replace it, so two uses with no physics step
    // between them give twice the first value.
    EXPECT_NEAR(player->mBody->mVelocity.y, 2.0f * kicked, 1e-4) << "a second potion jumps again";
}

TEST_F(PlayerTest, DoubleJumpPotionJumpsAtOnceFromAnyStateButJumpAndStun) {
    struct JumpCase {
        const char* from;
        bool active;
        bool jumps;
    };
    // The Stun row separates two effects: the body still gets the upward kick, but the state does
    // not change. In the last row the inactive potion gives neither.
    const JumpCase cases[] = {
        {"Idle", true, true}, {"Fall", true, true}, {"Move", true, true}, {"Stun", true, false}, {"Idle", false, false},
    };
    for (const JumpCase& c : cases) {
        Player* player = Begun("player1", PlayerJson(0, 0));
        Force(player, c.from);
        if (auto* stun = StateNamed<Player::State_Stun>(player, "Stun"))
            stun->mDuration = 10.0f;
        player->mBody->mVelocity = ZEVec2(0, 0);
        player->mCanJump = true;
        powerUpUse potion;
        potion.mPotionType = 1;
        potion.mActive = c.active;
        Dispatcher()->SendMessage(Main(), &potion);
        // Worked out: 10 * 50 * 1.5 = 750, a sixtieth of that is 12.5, times 0.016 is 0.2, times
        // 50 is 10. The velocity was set to zero above and no physics step runs, so the kick is
        // all there is.
        const float kick = 10.0f * 50.0f * 1.5f * (1.0f / 60.0f) * 0.016f * 50.0f;
        EXPECT_NEAR(player->mBody->mVelocity.y, c.active ? kick : 0.0f, 1e-4) << c.from;
        EXPECT_EQ(player->mCanJump, !c.active) << c.from;
        // An inactive potion leaves the double jump armed, and a later active one uses it.
        EXPECT_EQ(player->mDoubleJumpArmed, !c.active) << c.from;
        EXPECT_FALSE(player->mDoubleJumpUsed) << "each use may jump again";
        // The potion's handler only asks for the change, and this update carries it out. The stun
        // was lengthened to 10 s above so that it can't run out here and be mistaken for a jump.
        player->Machine(Player::kMovement)->Update();
        EXPECT_EQ(StateOf(player), c.jumps ? "Jump" : c.from) << c.from;
        // Each row builds its own player under the same space. One left over would hear the next
        // row's potion too, as those are sent under "Main".
        mMain->DestroyObject(player->mOwner);
    }
}

TEST_F(PlayerTest, CharacterChoiceComesFromTheSelectionsFileOrStaysWithAReport) {
    struct ChoiceCase {
        const char* label;
        const char* file; // null: no file
        int type;
        const char* printed; // null: nothing printed
    };
    // The keys give type 1, so a 1 in a row means the file's choice was not taken. The last two
    // numbers would become 5, a valid type, if they were simply cut: 5.5 loses its fraction, and
    // 4294967301 is 2^32 + 5. They must be refused and not converted.
    const ChoiceCase cases[] = {
        {"no file", nullptr, 1, nullptr},
        {"the player's choice", R"({"player1": {"Type": 5}, "player2": {"Type": 2}})", 5, nullptr},
        {"a file that does not parse", R"({"player1": {"Type": 5})", 1, "data/jsons/Selections.json: not valid JSON"},
        {"no member for the player", R"({"player2": {"Type": 2}})", 1, "data/jsons/Selections.json: selections: key \"player1\""},
        {"a text for a type", R"({"player1": {"Type": "5"}})", 1, "data/jsons/Selections.json: player1: key \"Type\""},
        {"a fraction for a type", R"({"player1": {"Type": 5.5}})", 1, "data/jsons/Selections.json: player1: key \"Type\""},
        {"a type past 32 bits", R"({"player1": {"Type": 4294967301}})", 1, "data/jsons/Selections.json: player1: key \"Type\""},
    };
    for (const ChoiceCase& c : cases) {
        // The file outlives a row, so it is removed first; otherwise the row without a file would
        // read whatever an earlier run or test had written. Removing a file that is not there is
        // no error.
        std::filesystem::remove("data/jsons/Selections.json");
        if (c.file)
            WriteSelections(c.file);
        GameObject* object = MakePlayer("player1", PlayerJson(0, 1));
        // Only Begin is captured, and the report appears there: the file is read as the player is
        // initialised and started, after its own keys have been read.
        const std::string printed = Printed([&] { Begin(object); });
        Player* player = object->GetComp<Player>();
        EXPECT_EQ(player->mCharacterType, c.type) << c.label;
        ASSERT_NE(player->mCharacter, nullptr) << c.label;
        // The character is a component added to the object during Begin, hence the last in the
        // list. It must exist even when the choice was refused, made from the type in the keys.
        EXPECT_EQ(player->mCharacter, object->mComponents.back()) << c.label;
        if (c.printed) {
            EXPECT_EQ(CountLines(printed), 1) << c.label << ": " << printed;
            EXPECT_NE(printed.find(c.printed), std::string::npos) << c.label << ": " << printed;
        } else {
            EXPECT_EQ(printed, "") << c.label;
        }
        mMain->DestroyObject(object);
    }
}

TEST_F(PlayerTest, HazardsPutThePlayerAtItsRespawnPointOrTheLeader) {
    struct RespawnCase {
        const char* label;
        std::vector<checkpointComp::Checkpoint> checkpoints;
        float lastX;
        ZEVec3 expected;
    };
    // The respawn point is found by comparing each checkpoint's x with the last one passed. Two
    // with the same x give the earlier entry, and an x that matches none, such as 15 against 10,
    // gives the origin and not the nearest checkpoint.
    const RespawnCase cases[] = {
        {"no checkpoints", {}, 0.0f, ZEVec3(0, 0, 0)},
        {"the last one passed", {{10, ZEVec3(1, 2, 0.15f)}, {20, ZEVec3(5, 6, 0.15f)}}, 20.0f, ZEVec3(5, 6, 0.15f)},
        {"the first of that x", {{10, ZEVec3(1, 2, 0.15f)}, {10, ZEVec3(7, 8, 0.15f)}}, 10.0f, ZEVec3(1, 2, 0.15f)},
        {"none of that x", {{10, ZEVec3(1, 2, 0.15f)}}, 15.0f, ZEVec3(0, 0, 0)},
    };
    for (const RespawnCase& c : cases) {
        // (30, 4) is none of the expected points, so a player that was not moved fails every row.
        Player* player = Begun("player1", PlayerJson(0, 0), ZEVec2(30, 4));
        checkpointComp* checkpoints = player->mOwner->GetComp<checkpointComp>();
        checkpoints->mCheckpoints = c.checkpoints;
        checkpoints->mLastCheckpointX = c.lastX;
        bulletTouched bullet;
        bullet.mPlayer = player->mOwner;
        Dispatcher()->SendMessage(player->mOwner, &bullet);
        const ZEVec3& at = TransformOf(player)->mLocal.mPosition;
        EXPECT_FLOAT_EQ(at.x, c.expected.x) << c.label;
        EXPECT_FLOAT_EQ(at.y, c.expected.y) << c.label;
        EXPECT_FLOAT_EQ(at.z, c.expected.z) << c.label;
        // The position has already changed while the stun is still only asked for, as no frame has
        // been stepped since the message.
        EXPECT_EQ(player->Machine(Player::kMovement)->mNextState->mName, "Stun") << c.label;
        mMain->DestroyObject(player->mOwner);
    }

    // Left behind: stunned and put where the leader stands, also while dashing (the stun is lost).
    Player* trailing = Begun("player1", PlayerJson(0, 0));
    Player* leading = Begun("player2", PlayerJson(1, 1), ZEVec2(12, 3));
    Force(trailing, "Dash");
    outOfBounds out;
    out.mTrailing = trailing->mOwner;
    out.mLeading = leading->mOwner;
    Dispatcher()->SendMessage(trailing->mOwner, &out);
    EXPECT_FLOAT_EQ(TransformOf(trailing)->mLocal.mPosition.x, 12.0f);
    EXPECT_FLOAT_EQ(TransformOf(trailing)->mLocal.mPosition.y, 3.0f);
    // Dash refuses the stun, so no change is pending, yet the move to the leader at (12, 3) has
    // been made: the two do not depend on each other.
    EXPECT_FALSE(trailing->Machine(Player::kMovement)->mChangePending);

    // A rider is put at the point in its parent's frame.
    GameObject* platform = AddObject(Main(), "Platform", ZEVec3(10, 0, 0), ZEVec2(2, 2));
    Begin(platform);
    platform->AddChild(trailing->mOwner, false);
    TransformPass();
    // The platform is at (10, 0) with scale 2, so the world point (14, 4) becomes ((14 - 10) / 2,
    // (4 - 0) / 2) = (2, 2) in its frame. Writing the world point straight into the local position
    // would put the rider far off.
    trailing->PutAt(ZEVec3(14, 4, 0));
    EXPECT_FLOAT_EQ(TransformOf(trailing)->mLocal.mPosition.x, 2.0f);
    EXPECT_FLOAT_EQ(TransformOf(trailing)->mLocal.mPosition.y, 2.0f);
}

TEST_F(PlayerTest, SpikeStunFreezesThePlayerAndItsEndPutsItBack) {
    Player* player = Begun("player1", PlayerJson(0, 0), ZEVec2(6, 2));
    checkpointComp* checkpoints = player->mOwner->GetComp<checkpointComp>();
    checkpoints->mCheckpoints = {{4, ZEVec3(4, 1, 0.15f)}};
    checkpoints->mLastCheckpointX = 4;
    spikesTouched spikes;
    Dispatcher()->SendMessage(player->mOwner, &spikes);
    // The message only asks for the stun; one step enters it. From then on the body doesn't move
    // and the collider is a ghost, so nothing pushes the player before it is put back.
    Step();
    ASSERT_EQ(StateOf(player), "Stun");
    EXPECT_FALSE(player->mBody->mDynamic);
    EXPECT_TRUE(player->Collider()->mIsGhost);
    EXPECT_FLOAT_EQ(TransformOf(player)->mLocal.mPosition.x, 6.0f) << "the respawn waits for the animation";
    // The stun animation lasts 1 s; the stun 2 s.
    Step(70);
    // 71 frames have passed, about 1.18 s: beyond the animation but inside the stun. The player is
    // already at its checkpoint and still stunned, which shows that the respawn follows the
    // animation and not the stun's end.
    EXPECT_FALSE(player->mSpikeStun);
    EXPECT_FLOAT_EQ(TransformOf(player)->mLocal.mPosition.x, 4.0f);
    // This brings the total to 131 frames, about 2.18 s, so the 2 s stun is over and the body and
    // collider must be as they were before it.
    Step(60);
    EXPECT_EQ(StateOf(player), "Idle");
    EXPECT_TRUE(player->mBody->mDynamic);
    EXPECT_FALSE(player->Collider()->mIsGhost);
}

TEST_F(PlayerTest, MissingPartsAreReportedOnceAtStartAndWhatNeedsThemIsSkipped) {
    GameObject* object = AddObject(Main(), "player1", ZEVec3(2, 2, 0), ZEVec2(1, 1));
    Player* player = object->AddComp<Player>();
    // Type 12 is outside 0 to 8, so no character is made. With the four absent components that
    // gives the five reports counted below.
    json keys = PlayerJson(0, 12);
    player->FromJson(keys);
    const std::string printed = Printed([&] { Begin(object); });
    for (const char* missing : {"rigidbody", "SkeletonAnimComp", "checkpointComp", "ZELBoxCollider2D",
                                "character type 12 is none of 0 to 8"}) {
        EXPECT_NE(printed.find(missing), std::string::npos) << missing << " in: " << printed;
    }
    EXPECT_EQ(CountLines(printed), 5) << printed;
    EXPECT_EQ(player->mCharacter, nullptr);

    // Every state and every message, and nothing more is said.
    const std::string later = Printed([&] {
        // Every state is entered without a body, skeleton or collider, then given messages and
        // stepped for more than a second, so that entering, updating and leaving are all run. A
        // report made per frame instead of once at the start would show up in the captured text.
        for (const char* state : {"Move", "Jump", "Fall", "Dash", "Stun", "Block", "Grab", "Idle"}) {
            Force(player, state);
            JumpZELMessage jump;
            SkillUseZELMessage skill;
            MoveLeftZELMessage left;
            PlayerGrabbedZELMessage grabbed;
            spikesTouched spikes;
            bulletTouched bullet;
            // The object has no controller to send under, so the input messages are handed to the
            // movement state directly.
            player->PassToMovementState(&jump);
            player->PassToMovementState(&skill);
            player->PassToMovementState(&left);
            Dispatcher()->SendMessage(player, &grabbed);
            Dispatcher()->SendMessage(object, &spikes);
            Dispatcher()->SendMessage(object, &bullet);
            Step(70);
        }
    });
    EXPECT_EQ(later, "");
    // The player was built at (2, 2). Without a checkpoint component the respawn falls back to the
    // origin, as it does when no checkpoint matches.
    EXPECT_FLOAT_EQ(TransformOf(player)->mLocal.mPosition.x, 0.0f) << "respawned at the origin";

    // A collider without a group is reported too.
    GameObject* second = MakePlayer("player2", PlayerJson(1, 1));
    // Cleared before Begin, because the report is made while the player begins.
    second->GetComp<ZELBoxCollider2D>()->mGroup = nullptr;
    const std::string ungrouped = Printed([&] { Begin(second); });
    EXPECT_EQ(CountLines(ungrouped), 1) << ungrouped;
    EXPECT_NE(ungrouped.find("no collision group"), std::string::npos) << ungrouped;
}

TEST_F(PlayerTest, BrainReadsTwoMachinesAndReportsTheRest) {
    GameObject* object = MakePlayer("player1", PlayerJson(0, 0, json::array({MovementBrain(), AttachmentBrain()})));
    Player* player = object->GetComp<Player>();
    const std::string printed = Printed([&] {
        // These keys are read into a player that has already read two machines. The count of 2
        // below therefore shows both that a second reading replaces the machines instead of adding
        // to them, and that a third entry is left out with one report.
        player->FromJson(PlayerJson(0, 0, json::array({MovementBrain(), AttachmentBrain(), MovementBrain("Fall")})));
    });
    EXPECT_EQ(CountLines(printed), 1) << printed;
    EXPECT_NE(printed.find("\"Brain\""), std::string::npos) << printed;
    ASSERT_EQ(player->mBrain.size(), 2u);
    EXPECT_EQ(player->mBrain[0].mStates.size(), 8u);
    EXPECT_EQ(player->mBrain[1].mStates.size(), 3u);
    // The machines are entered as they are read: before Start has found a body or a skeleton.
    EXPECT_EQ(StateOf(player), "Idle");
    EXPECT_EQ(player->mBrain[1].mCurrentState->mName, "Detached");
    Begin(object);
    // Idle was entered before there was a skeleton to play on, so the animation must be set again
    // as the player begins; otherwise track 0 would have no entry to read here.
    EXPECT_EQ(player->mSkeleton->animation_state->getCurrent(0)->getAnimation()->getName(), "character_idle");
}

TEST_F(PlayerTest, FileKeysAreReadAndWrittenBackAsTheyWere) {
    json keys = PlayerJson(1, 7);
    keys["air_time"] = 0.5;
    keys["Jump Audio Name"] = "Boing";
    keys["Potion Thrw Audio Name"] = "Whoosh";
    // These players belong to no object, so reading and writing keys must not need an owner, and
    // the test deletes them itself.
    auto* player = new Player();
    player->FromJson(keys);
    EXPECT_EQ(player->mPlayerIndex, 1);
    EXPECT_EQ(player->mCharacterType, 7);
    EXPECT_EQ(player->mBaseMoveForce.x, 0.5f);
    EXPECT_EQ(player->mMoveForce.x, 0.5f);
    EXPECT_EQ(player->mJumpForce.y, 10.0f);
    EXPECT_EQ(player->mAirTime, 0.5f);
    EXPECT_EQ(player->mJumpSound, "Boing");
    EXPECT_EQ(player->mPotionThrowSound, "Whoosh");
    json written;
    player->ToJson(written);
    // The two sound names are read but not written back, so they are taken out before the
    // comparison; everything else must match in full.
    keys.erase("Jump Audio Name");
    keys.erase("Potion Thrw Audio Name");
    EXPECT_EQ(written, keys);

    // Without "air_time" the default stays, and is written.
    keys.erase("air_time");
    auto* plain = new Player();
    plain->FromJson(keys);
    // 0.4375 is 7/16, which a float holds exactly, so the value can be compared without a
    // tolerance, here and after it has been written as a double.
    EXPECT_EQ(plain->mAirTime, 0.4375f);
    json again;
    plain->ToJson(again);
    EXPECT_EQ(again["air_time"], 0.4375);
    delete player;
    delete plain;
}

TEST_F(PlayerTest, LandingOnAMovingPlatformHandsTheAttachedStateBothObjects) {
    GameObject* platform = AddObject(Main(), "Platform", ZEVec3(0, -1, 0), ZEVec2(2, 0.5f));
    platform->mTag = "Floor";
    platform->AddComp<MovablePlatform>();
    Begin(platform);
    struct LandingCase {
        const char* label;
        ZEVec2 normal;
        bool onPlatform;
        bool attachedState;
        const char* group;
        bool hands;
        const char* printed;
    };
    // A hand-over needs all of these at once: a landing from above, a player not yet riding, a
    // collider in the "Players" group and a machine with the "Attached" state. Each later row
    // breaks just one of them, and only the absent state is reported.
    const LandingCase cases[] = {
        {"landing from above", ZEVec2(0, -1), false, true, "Players", true, ""},
        {"touching its side", ZEVec2(1, 0), false, true, "Players", false, ""},
        {"riding already", ZEVec2(0, -1), true, true, "Players", false, ""},
        {"a group not named for players", ZEVec2(0, -1), false, true, "Crates", false, ""},
        {"a machine without the state", ZEVec2(0, -1), false, false, "Players", false,
         "Oskel: Player: Coudn't cast mNextState into a State_Attached\n"},
    };
    for (const LandingCase& c : cases) {
        json attachment = AttachmentBrain();
        // "Attached" is the first state AttachmentBrain lists, so erasing entry 0 removes it and
        // leaves "Detached", the initial state, in place.
        if (!c.attachedState)
            attachment["States"].erase(0);
        GameObject* object = MakePlayer("player1", PlayerJson(0, 0, json::array({MovementBrain(), attachment})));
        Begin(object);
        Player* player = object->GetComp<Player>();
        player->mOnPlatform = c.onPlatform;
        CollisionGroup* group = GetSingleton<Collisions>()->FindCollisionGroup(c.group);
        // The group is chosen anew for each row, and "Crates" is made on first use as no such
        // group exists yet.
        player->Collider()->mGroup = group ? group : GetSingleton<Collisions>()->AddCollisionGroup(c.group);
        collisionEnter landing;
        landing.contact.normal = c.normal;
        landing.otherObject = platform;
        const std::string printed = Printed([&] { Dispatcher()->SendMessage(object, &landing); });
        EXPECT_EQ(printed, c.printed) << c.label;
        Logic::StateMachine* machine = player->Machine(Player::kAttachment);
        auto* attached = dynamic_cast<Player::State_Attached*>(machine->FindState("Attached"));
        // The machine is not updated after the landing, so a difference between next and current
        // state means that the change was asked for. The attached state must already hold both
        // objects by then, since it needs them when it is entered.
        EXPECT_EQ(machine->mNextState != machine->mCurrentState, c.hands) << c.label;
        if (c.hands) {
            ASSERT_NE(attached, nullptr);
            EXPECT_EQ(machine->mNextState, attached);
            EXPECT_EQ(attached->mPlayerObject, object) << c.label;
            EXPECT_EQ(attached->mPlatformObject, platform) << c.label;
        }
        mMain->DestroyObject(object);
    }
}

TEST_F(PlayerTest, EmptyTrackZeroIsNeverRead) {
    Player* player = Begun("player1", PlayerJson(0, 2));
    Force(player, "Jump");
    player->mSkeleton->animation_state->clearTrack(0);
    // clearTrack leaves track 0 without an entry, and the event carries none either. The handler
    // must do nothing here, so the jump stays in its anticipation.
    player->OnAnimationEvent(player->mSkeleton->animation_state, spine::EventType_Complete, nullptr, nullptr);
    EXPECT_TRUE(player->mJumpAnticipation) << "no anticipation ended on an empty track";
    // A grab on an empty track puts its hit box out at once.
    Force(player, "Idle");
    Force(player, "Grab");
    player->mSkeleton->animation_state->clearTrack(0);
    // With no animation to wait for, one update is enough for the grab to enable its hit box, the
    // player's first child. at() throws if that child was never made, so the test fails instead of
    // reading past the end.
    player->Machine(Player::kMovement)->Update();
    EXPECT_TRUE(player->mOwner->mChildren.at(0)->mEnabled);
}

TEST_F(PlayerTest, PlayerWithoutChallengesAnnouncesAllChallengesAtStart) {
    struct Finishes {
        // Copies the message, so that its fields can still be checked after the send has returned.
        void On(ChallengeFinish* message) { mHeard.push_back(*message); }
        std::vector<ChallengeFinish> mHeard;
    } finishes;
    // Subscribed before the player is begun, because the announcement is sent during Begin itself:
    // no frame is stepped in this test.
    Dispatcher()->Subscribe(Main(), &finishes, &Finishes::On);
    Player* player = Begun("player1", PlayerJson(0, 0));
    ASSERT_EQ(finishes.mHeard.size(), 1u);
    EXPECT_EQ(finishes.mHeard[0].mChallengeName, "All Challenges");
    EXPECT_EQ(finishes.mHeard[0].mPlayer, player);
    EXPECT_EQ(finishes.mHeard[0].mSenderObject, player->mOwner);
}

} // namespace
} // namespace ZEL
