// Turrets and bullets: the firing rhythm, the shot's direction, place, turn and size, the file
// keys, the bullet's rules for what it touches, what a turret does without its parts, and bullets
// destroyed in the middle of the collision pass's messages.
#include "HazardTestKit.h"

#include <cmath>
#include <filesystem>
#include <fstream>

namespace ZEL {
namespace {

using namespace HazardTestKit;
using TestKit::CountLines;
using TestKit::Printed;

// The angle is in radians and the cool down in seconds. "Idle" is listed before "Shoot", an order
// the test of the written keys relies on when it looks for the shooting state at index 1.
json TurretJson(float force, float angle, float coolDown) {
    return {{"Shoot force", force},
            {"Shoot angle", angle},
            {"Cool down", coolDown},
            {"Brain", OneMachine({{"State_Turret_Idle", "Idle"}, {"State_Turret_Shoot", "Shoot"}})}};
}

class TurretTest : public HazardTest {
protected:
    // A turret at (x, y) turned by rotation, with a box of that size; initialised and started.
    Turret* MakeTurret(const json& keys, ZEVec2 at = ZEVec2(0, 0), float rotation = 0.0f, ZEVec2 box = ZEVec2(0.8f, 0.4f)) {
        // The rotation and the keys are set before Begin. The rotation a turret has when it begins
        // is the one its later turns are measured from, so setting it afterwards would count as a
        // turn and change the direction of its shots.
        GameObject* object = AddBoxObject("Turret", at, box);
        object->GetComp<TransformComp>()->mLocal.mRotation = rotation;
        auto* turret = object->AddComp<Turret>();
        turret->FromJson(keys);
        Begin(object);
        return turret;
    }

    // A bullet as the prefab makes it, in Main at (x, y), flying with that velocity; started.
    Bullet* MakeBullet(ZEVec2 at, ZEVec2 velocity = ZEVec2(3, 0)) {
        // The order matters: the transform and the body exist only once the prefab is loaded, so
        // place and velocity are written after that, and Begin comes last, when the bullet is
        // complete.
        GameObject* object = GetSingleton<Factory>()->Create<GameObject>();
        Main()->AddChild(object, false);
        object->LoadFromPrefab("Bullet");
        object->GetComp<TransformComp>()->mLocal.mPosition = ZEVec3(at, 0);
        object->GetComp<rigidbody>()->mVelocity = velocity;
        Begin(object);
        return object->GetComp<Bullet>();
    }

    // Colour, velocity and rotation belong to other components of the bullet's object, so these
    // three helpers need a bullet whose prefab supplied a SkeletonRenderable, a rigidbody and a
    // TransformComp.
    static ZEVec4 ColourOf(const Bullet* bullet) { return bullet->mOwner->GetComp<SkeletonRenderable>()->mModColor; }
    static ZEVec2 VelocityOf(const Bullet* bullet) { return bullet->mOwner->GetComp<rigidbody>()->mVelocity; }
    static float RotationOf(const Bullet* bullet) { return bullet->mOwner->GetComp<TransformComp>()->mLocal.mRotation; }
};

TEST_F(TurretTest, CoolDownZeroFiresEverySecondFrame) {
    // Fast enough that each bullet is clear of the one before: bullets destroy each other.
    MakeTurret(TurretJson(1000, 0, 0));
    std::vector<size_t> counts;
    for (int frame = 0; frame < 8; ++frame) {
        Step();
        counts.push_back(Named("Bullet").size());
    }
    // The shots fall in frames 1, 3, 5 and 7, as the frame after each shot is spent going back to
    // "Idle". Force 1000 gives 16 units a second (1000 * 0.016), so two frames put about 0.53
    // units between one bullet and the next.
    EXPECT_EQ(counts, (std::vector<size_t>{1, 1, 2, 2, 3, 3, 4, 4}));
}

TEST_F(TurretTest, ACoolDownOfAQuarterSecondWaitsForTheFirstFrameBeyondIt) {
    // A quarter has an exact binary value, so the summed time meets the cool down exactly after
    // one frame. That makes this a test of "beyond" against "at least", which rounding would blur
    // with sixtieths.
    SetFrameTime(0.25);
    MakeTurret(TurretJson(1000, 0, 0.25f));
    std::vector<size_t> counts;
    for (int frame = 0; frame < 6; ++frame) {
        Step();
        counts.push_back(Named("Bullet").size());
    }
    // Two frames in "Idle" (0.25 is not beyond 0.25, 0.5 is), the shot, the frame back to "Idle".
    EXPECT_EQ(counts, (std::vector<size_t>{0, 1, 1, 1, 2, 2}));
}

TEST_F(TurretTest, TheShotFollowsTheFileAngleLessTheTurretsLaterTurn) {
    struct ShotCase {
        const char* label;
        float fileAngle;
        float rotationAtStart;
        float laterTurn;
    };
    const ShotCase cases[] = {
        {"straight right", 0.0f, 0.0f, 0.0f},
        {"file angle only", 0.7f, 0.0f, 0.0f},
        {"turned at start: the file angle still holds", 1.0f, 0.5f, 0.0f},
        {"turned later by x: fires at the file angle less x", 1.0f, 0.5f, 0.3f},
        {"turned later backwards", -0.4f, 0.2f, -1.1f},
    };
    const ZEVec2 box(0.8f, 0.4f);
    const ZEVec2 at(2.0f, 3.0f);
    for (const ShotCase& c : cases) {
        SCOPED_TRACE(c.label);
        Turret* turret = MakeTurret(TurretJson(250, c.fileAngle, 5), at, c.rotationAtStart, box);
        TransformComp* transform = turret->mOwner->GetComp<TransformComp>();
        transform->mLocal.mRotation += c.laterTurn;
        // The turn was written to the local transform only; this pass carries it into the world
        // transform before the shot is taken.
        TransformPass();
        GameObject* shot = turret->Shoot();
        ASSERT_NE(shot, nullptr);
        EXPECT_EQ(shot->mName, "Bullet");
        EXPECT_EQ(shot->mSpace, Main());
        // The rotation at start plays no part: file angle 1.0, started at 0.5 and turned by 0.3
        // later, fires at 0.7. A turn backwards adds: -0.4 less -1.1 is 0.7 as well.
        const float d = c.fileAngle - c.laterTurn;
        // Force 250 gives a speed of 250 * 0.016 = 4. The factor is a fixed 0.016 and not the
        // length of a frame: with a sixtieth the speed would be 4.17, far outside the tolerance.
        const rigidbody* body = shot->GetComp<rigidbody>();
        // The prefab's inverse mass is 1.
        EXPECT_NEAR(body->mVelocity.x, std::cos(d) * 250 * 0.016f, 1e-4);
        EXPECT_NEAR(body->mVelocity.y, std::sin(d) * 250 * 0.016f, 1e-4);
        const TransformComp* placed = shot->GetComp<TransformComp>();
        // The distance from the turret is taken for each axis from the box's own size there, plus
        // the default bullet offset of 1. Straight right from x = 2 the bullet appears at 2 + 0.8
        // + 1 = 3.8, and its y stays 3.
        EXPECT_NEAR(placed->mLocal.mPosition.x, at.x + std::cos(d) * (box.x + 1.0f), 1e-4);
        EXPECT_NEAR(placed->mLocal.mPosition.y, at.y + std::sin(d) * (box.y + 1.0f), 1e-4);
        // A bullet's rotation is its direction of flight plus half a turn, so one flying straight
        // right has rotation pi. The batting test expects the same relation.
        EXPECT_NEAR(placed->mLocal.mRotation, d + kPi, 1e-5);
        EXPECT_EQ(placed->mLocal.mScale.x, 0.5f);
        EXPECT_EQ(placed->mLocal.mScale.y, 0.5f);
        // Started: it hears its contacts.
        EXPECT_NE(shot->GetComp<Bullet>(), nullptr);
        // Both go before the next case, so that its turret and shot do not share the place with
        // these.
        Main()->DestroyObject(turret->mOwner);
        Main()->DestroyObject(shot);
    }
}

TEST_F(TurretTest, ALoadedTurretUsesTheDefaultBulletOffsetAndWritesWhatItHolds) {
    json keys = TurretJson(10, 0.5f, 2);
    keys["Bullet offset"] = 5.0;
    // Reading and writing the keys needs no object around the turret, so a bare one is enough
    // here.
    Turret turret;
    turret.FromJson(keys);
    EXPECT_EQ(turret.mBulletOffset, 1.0f);
    // Three is neither the default 1 nor the 5 in the keys, so finding it in the written json
    // shows that it came from the member.
    turret.mBulletOffset = 3.0f;
    json written;
    turret.ToJson(written);
    EXPECT_EQ(written["Bullet offset"], 3.0);
    EXPECT_EQ(written["Shoot force"], 10.0);
    EXPECT_EQ(written["Shoot angle"], 0.5);
    EXPECT_EQ(written["Cool down"], 2.0);
    ASSERT_TRUE(written["Brain"].is_array());
    EXPECT_EQ(written["Brain"][0]["States"][1]["_type"], "State_Turret_Shoot");
}

TEST_F(TurretTest, MissingOrMistypedKeysAreReportedByNameAndKeepTheirDefaults) {
    Turret turret;
    // One key has the wrong type and two are absent, which makes the three lines. The null "Brain"
    // is not among them: it is accepted quietly as an empty one.
    const std::string printed = Printed([&] { turret.FromJson({{"Shoot force", "strong"}, {"Brain", nullptr}}); });
    EXPECT_EQ(CountLines(printed), 3) << printed;
    for (const char* key : {"\"Shoot force\"", "\"Shoot angle\"", "\"Cool down\""})
        EXPECT_NE(printed.find(key), std::string::npos) << key;
    EXPECT_EQ(turret.mShootForce, 0.0f);
    EXPECT_EQ(turret.mCoolDown, 0.0f);
    EXPECT_TRUE(turret.mBrain.empty());
}

TEST_F(TurretTest, ATurretWithoutItsPartsSaysSoOnceAndFiresWhatItCan) {
    struct PartsCase {
        const char* label;
        bool transform;
        bool box;
        bool brain;
        const char* said;
        size_t bullets;
    };
    // With cool down zero, six frames hold three shots, in frames 1, 3 and 5. Without a box the
    // turret still fires all of them; without a transform or without a state machine none comes by
    // itself.
    const PartsCase cases[] = {
        {"no transform", false, true, true, "no TransformComp", 0},
        {"no box", true, false, true, "no ZELBoxCollider2D", 3},
        {"empty Brain", true, true, false, "\"Brain\" holds no state machine", 0},
    };
    for (const PartsCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Built by hand, because MakeTurret would give the object the transform and the box that
        // some cases must lack.
        GameObject* object = GetSingleton<Factory>()->Create<GameObject>();
        object->mName = "Turret";
        Main()->AddChild(object, false);
        if (c.transform)
            object->AddComp<TransformComp>();
        if (c.box)
            object->AddComp<ZELBoxCollider2D>()->mSize = ZEVec2(1, 1);
        auto* turret = object->AddComp<Turret>();
        json keys = TurretJson(1000, 0, 0);
        if (!c.brain)
            keys["Brain"] = nullptr;
        turret->FromJson(keys);
        // Begin and the steps are captured together, so the one line allowed covers both: a part
        // reported at the start must not be reported again by a later frame or shot.
        const std::string printed = Printed([&] {
            Begin(object);
            Step(6);
        });
        EXPECT_EQ(CountLines(printed), 1) << printed;
        EXPECT_NE(printed.find(c.said), std::string::npos) << printed;
        EXPECT_EQ(Named("Bullet").size(), c.bullets);
        // Fired directly, from the origin: the missing box adds 0 and the default offset 1, so the
        // bullet stands at x = 1.
        if (!c.box) {
            GameObject* shot = turret->Shoot();
            ASSERT_NE(shot, nullptr);
            EXPECT_NEAR(shot->GetComp<TransformComp>()->mLocal.mPosition.x, 1.0f, 1e-5)
                << "the bullet offset beyond the missing box";
        }
        // This also takes away the bullet fired directly above, so the next case counts from zero.
        for (GameObject* bullet : Named("Bullet"))
            Main()->DestroyObject(bullet);
        Main()->DestroyObject(object);
    }
}

TEST_F(TurretTest, AMissingOrIncompletePrefabIsSaidOnceAndNoBulletIsLeftHalfMade) {
    struct PrefabCase {
        const char* label;
        const char* file;
        const char* said;
        size_t bullets;
    };
    const PrefabCase cases[] = {
        {"no prefab file", nullptr, "no \"Bullet\" prefab", 0},
        {"no prefab of that name", R"({"Prefabs": [{"Name": "MovPlat", "Components": null, "Children": null}]})",
         "no \"Bullet\" prefab", 0},
        {"no body and no skeleton",
         R"({"Prefabs": [{"Name": "Bullet", "Tag": "", "Uid": 0, "Enabled": true, "Children": null, "Components": [
             {"_type": "TransformComp", "Postion": {"x": 0, "y": 0, "z": 0}, "Scale": {"x": 1, "y": 1}, "Rotation": 0},
             {"_type": "Bullet"}]}]})",
         "has no rigidbody, SkeletonRenderable", 3},
    };
    for (const PrefabCase& c : cases) {
        SCOPED_TRACE(c.label);
        // The file is removed in every round, so the case without one really has none and the
        // others start from an empty place. This must happen before the turret is made, as its
        // Begin and its shots run with the case's file.
        std::filesystem::remove("data/jsons/prefabs.json");
        if (c.file)
            std::ofstream("data/jsons/prefabs.json") << c.file;
        Turret* turret = nullptr;
        // The turret is made inside the capture, so a complaint at its start counts towards the
        // single line just as one from a shot does.
        const std::string printed = Printed([&] {
            turret = MakeTurret(TurretJson(100, 0, 0));
            Step(6);
        });
        EXPECT_EQ(CountLines(printed), 1) << printed;
        EXPECT_NE(printed.find(c.said), std::string::npos) << printed;
        const std::vector<GameObject*> bullets = Named("Bullet");
        // The incomplete prefab still yields three bullets in six frames, one for each shot,
        // though what it lacks is said only once. With no usable prefab, nothing named "Bullet"
        // may be left in the space.
        EXPECT_EQ(bullets.size(), c.bullets);
        // A bullet without a body or a look is still hit by what it touches.
        for (GameObject* bullet : bullets) {
            Recorder<bulletTouched> hits;
            // Each bullet gets its own player and its own recorder, so a count of one means one
            // message from this bullet alone.
            GameObject* player = MakePlayer("player1", PlayerJson(0, 0));
            Begin(player);
            hits.Listen(player);
            Touch(bullet, player);
            EXPECT_EQ(hits.mSeen.size(), 1u);
            EXPECT_TRUE(bullet->mDestroyed);
            Main()->DestroyObject(player);
        }
        Main()->DestroyObject(turret->mOwner);
    }
}

// What touches the bullet, who batted or reflected it before, and what follows.
struct RuleCase {
    const char* label;
    // "hitbox" (a grab's, under player `index`), "player" (player `index` in `state`), "wall", "none".
    const char* toucher;
    int index;
    const char* state;
    // Gives the hit box the tag "Player", to show that its name decides before its tag does.
    bool tagHitboxPlayer;
    // Before the contact.
    bool batted;
    // Means something only when batted is set: the index of the player the bullet passes through
    // from then on.
    int batterIndex;
    bool reflected;
    // After it.
    bool message;
    // Whether the contact destroys the bullet. This is apart from message, since a wall destroys
    // it without any bulletTouched being sent.
    bool destroyed;
    // White, velocity (3, 0) and rotation 0.5 are what the bullet starts with, so a case that
    // expects them expects no change.
    ZEVec4 colour;
    ZEVec2 velocity;
    float rotation;
};

TEST_F(TurretTest, TheBulletsRulesTakeTheHitBoxBeforeThePlayerThenTheOthers) {
    // The colour depends on the player and on what it did: player 1 leaves the bullet red either
    // way, while player 2 leaves it green by batting and blue by blocking. Batting sets a speed of
    // 5 whatever it was before; blocking turns the velocity round and doubles it, from 3 to -6.
    const ZEVec4 white(1, 1, 1, 1), red(1, 0, 0, 1), green(0, 1, 0, 1), blue(0, 0, 1, 1);
    // The bullet flies at (3, 0) from x = 2 with rotation 0.5; the players stand at x = 0.
    const RuleCase cases[] = {
        {"player 1's hit box, the bullet on its right: off to the left, red", "hitbox", 0, "Grab", false, false, 0,
         false, false, false, red, ZEVec2(-5, 0), 0.0f},
        {"player 2's hit box: green", "hitbox", 1, "Grab", false, false, 0, false, false, false, green, ZEVec2(-5, 0), 0.0f},
        {"a hit box tagged Player is still a hit box", "hitbox", 0, "Grab", true, false, 0, false, false, false, red,
         ZEVec2(-5, 0), 0.0f},
        {"a batted bullet ignores hit boxes", "hitbox", 1, "Grab", false, true, 0, false, false, false, white, ZEVec2(3, 0),
         0.5f},
        {"a dashing player lets it pass", "player", 0, "Dash", false, false, 0, false, false, false, white, ZEVec2(3, 0), 0.5f},
        {"a stunned player lets it pass", "player", 1, "Stun", false, false, 0, false, false, false, white, ZEVec2(3, 0), 0.5f},
        {"it passes through its batter", "player", 0, "Idle", false, true, 0, false, false, false, white, ZEVec2(3, 0), 0.5f},
        {"a batted bullet hits the other player", "player", 1, "Idle", false, true, 0, false, true, true, white, ZEVec2(3, 0),
         0.5f},
        {"player 1 blocking throws it back twice as fast: red", "player", 0, "Block", false, false, 0, false, false, false,
         red, ZEVec2(-6, 0), 0.5f + kPi},
        {"player 2 blocking: blue", "player", 1, "Block", false, false, 0, false, false, false, blue, ZEVec2(-6, 0),
         0.5f + kPi},
        {"a reflected bullet hits even a blocking player", "player", 1, "Block", false, false, 0, true, true, true, white,
         ZEVec2(3, 0), 0.5f},
        {"any other player state is hit", "player", 0, "Move", false, false, 0, false, true, true, white, ZEVec2(3, 0), 0.5f},
        {"a wall destroys it without a word", "wall", 0, "", false, false, 0, false, false, true, white, ZEVec2(3, 0), 0.5f},
        {"a contact without another object changes nothing", "none", 0, "", false, false, 0, false, false, false, white,
         ZEVec2(3, 0), 0.5f},
    };
    GameObject* players[2] = {MakePlayer("player1", PlayerJson(0, 0)), MakePlayer("player2", PlayerJson(1, 1))};
    for (GameObject* player : players)
        Begin(player);
    // The wall stands far off because no physics step runs in this test: Touch hands each contact
    // over directly, and the distance does not matter.
    GameObject* wall = AddBoxObject("Wall", ZEVec2(50, 0), ZEVec2(1, 1));
    Recorder<bulletTouched> hits;
    hits.Listen(players[0]);
    hits.Listen(players[1]);
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.label);
        hits.mSeen.clear();
        Bullet* bullet = MakeBullet(ZEVec2(2, 0));
        // Not zero, so that a bat to the left, which sets the rotation to 0, can be told from one
        // that leaves it alone.
        bullet->mOwner->GetComp<TransformComp>()->mLocal.mRotation = 0.5f;
        bullet->mBatted = c.batted;
        bullet->mBatterIndex = c.batterIndex;
        bullet->mReflected = c.reflected;
        Player* player = players[c.index]->GetComp<Player>();
        // The wall and the empty contact give no state, and the player is then left in "Idle",
        // where the case before put it.
        if (*c.state)
            Force(player, c.state);
        GameObject* other = nullptr;
        GameObject* hitbox = nullptr;
        if (std::string(c.toucher) == "hitbox") {
            hitbox = GetSingleton<Factory>()->Create<GameObject>();
            hitbox->mName = "hitbox";
            if (c.tagHitboxPlayer)
                hitbox->mTag = "Player";
            // The hit box hangs under its player because the bullet finds its batter through the
            // hit box's parent.
            players[c.index]->AddChild(hitbox, false);
            other = hitbox;
        } else if (std::string(c.toucher) == "player") {
            other = players[c.index];
        } else if (std::string(c.toucher) == "wall") {
            other = wall;
        }
        Touch(bullet->mOwner, other);
        EXPECT_EQ(hits.mSeen.size(), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_EQ(hits.mSeen[0].mPlayer, other);
        }
        EXPECT_EQ(bullet->mOwner->mDestroyed, c.destroyed);
        const ZEVec4 colour = ColourOf(bullet);
        EXPECT_EQ(colour.x, c.colour.x);
        EXPECT_EQ(colour.y, c.colour.y);
        EXPECT_EQ(colour.z, c.colour.z);
        EXPECT_NEAR(VelocityOf(bullet).x, c.velocity.x, 1e-5);
        EXPECT_NEAR(VelocityOf(bullet).y, c.velocity.y, 1e-5);
        EXPECT_NEAR(RotationOf(bullet), c.rotation, 1e-5);
        // The first batter stays: a bullet batted by player 1 that meets player 2's hit box keeps
        // index 0. A fresh bullet takes the index of the hit box's player.
        if (std::string(c.toucher) == "hitbox") {
            EXPECT_EQ(bullet->mBatted, true);
            EXPECT_EQ(bullet->mBatterIndex, c.batted ? c.batterIndex : c.index);
        }
        if (std::string(c.state) == "Block" && !c.reflected) {
            EXPECT_TRUE(bullet->mReflected);
        }
        // Left in place, the hit box would stay a child of a player that the later cases use
        // again.
        if (hitbox)
            Main()->DestroyObject(hitbox);
        Main()->DestroyObject(bullet->mOwner);
        // The players are shared by all cases, so a forced "Dash", "Stun" or "Block" must not last
        // into the next one.
        Force(player, "Idle");
    }
}

TEST_F(TurretTest, AHitBoxBatsTowardsTheSideAwayFromItsPlayer) {
    GameObject* player = MakePlayer("player1", PlayerJson(0, 0), ZEVec2(5, 0));
    Begin(player);
    // The player stands at x = 5. From 6 the bullet is sent left at -5 with rotation 0; from 4 it
    // is sent right at 5 with rotation pi. An equal x counts as not being on the right, so the
    // bullet at 5 goes right as well.
    for (const float x : {4.0f, 5.0f, 6.0f}) {
        Bullet* bullet = MakeBullet(ZEVec2(x, 0));
        GameObject* hitbox = GetSingleton<Factory>()->Create<GameObject>();
        // The longer name shows that a hit box need not be called exactly "hitbox" to bat.
        hitbox->mName = "hitbox of the grab";
        player->AddChild(hitbox, false);
        Touch(bullet->mOwner, hitbox);
        const bool right = x > 5.0f;
        EXPECT_EQ(VelocityOf(bullet).x, right ? -5.0f : 5.0f) << x;
        EXPECT_NEAR(RotationOf(bullet), right ? 0.0f : kPi, 1e-6) << x;
        Main()->DestroyObject(hitbox);
        Main()->DestroyObject(bullet->mOwner);
    }
}

TEST_F(TurretTest, AHitBoxWithoutItsPlayerIsSaidOnceAndDoesNotBat) {
    // Serves as a parent that is no player, so the second round finds a parent but no Player on
    // it.
    GameObject* plain = AddObject(Main(), "Crate", ZEVec3(0, 0, 0), ZEVec2(1, 1));
    for (bool withParent : {false, true}) {
        SCOPED_TRACE(withParent ? "parent without a Player" : "no parent");
        Bullet* bullet = MakeBullet(ZEVec2(2, 0));
        // A loose object has no parent at all.
        GameObject* hitbox = GetSingleton<Factory>()->Create<GameObject>();
        hitbox->mName = "hitbox";
        if (withParent)
            plain->AddChild(hitbox, false);
        // The same contact is made twice, as it would be in two frames running, and only the first
        // may print.
        const std::string printed = Printed([&] {
            Touch(bullet->mOwner, hitbox);
            Touch(bullet->mOwner, hitbox);
        });
        EXPECT_EQ(CountLines(printed), 1) << printed;
        EXPECT_FALSE(bullet->mBatted);
        EXPECT_FALSE(bullet->mOwner->mDestroyed);
        EXPECT_EQ(VelocityOf(bullet).x, 3.0f);
        // With a parent the hit box is in the space and is destroyed through it. The loose one
        // belongs to nobody, so the test deletes it itself.
        if (withParent)
            Main()->DestroyObject(hitbox);
        else
            delete hitbox;
        Main()->DestroyObject(bullet->mOwner);
    }
}

TEST_F(TurretTest, BulletsDestroyedWhileTheCollisionPassSendsLeaveTheOtherContactsWhole) {
    // Bullets overlapping a wall, a player and each other in one frame: the first message destroys
    // each, and the rest of the pass must not reach what it shut down.
    GameObject* player = MakePlayer("player1", PlayerJson(0, 0), ZEVec2(0, 0));
    Begin(player);
    Begin(AddBoxObject("Wall", ZEVec2(0.5f, 0.5f), ZEVec2(2, 2)));
    Recorder<bulletTouched> hits;
    hits.Listen(player);
    std::vector<Bullet*> bullets;
    for (int i = 0; i < 4; ++i)
        bullets.push_back(MakeBullet(ZEVec2(0.1f * static_cast<float>(i), 0.5f), ZEVec2(0, 0)));
    Step();
    // The bullets can still be read here because an object destroyed during a step is only marked,
    // and is gone after a following one. The pointers must not be used past the next Step.
    for (Bullet* bullet : bullets)
        EXPECT_TRUE(bullet->mOwner->mDestroyed);
    Step(2);
    EXPECT_TRUE(Named("Bullet").empty());
    // Only an upper limit, one hit for each bullet: a bullet whose first contact is the wall or
    // another bullet is destroyed without hitting the player.
    EXPECT_LE(hits.mSeen.size(), 4u);
}

TEST_F(TurretTest, AFiredBulletFliesToTheWallAndIsGoneTheFrameAfter) {
    Turret* turret = MakeTurret(TurretJson(300, 0, 10), ZEVec2(0, 0));
    GameObject* wall = AddBoxObject("Wall", ZEVec2(4, 0), ZEVec2(0.5f, 3));
    Begin(wall);
    // With a cool down of 10 seconds this step fires nothing, so the only bullet in the test is
    // the one shot by hand below.
    Step();
    ASSERT_EQ(Named("Bullet").size(), 0u) << "the first shot waits for the cool down";
    GameObject* shot = turret->Shoot();
    ASSERT_NE(shot, nullptr);
    // Shot from 1.8 at 4.8 units a second: its front, 0.0625 ahead, meets the wall's face at 3.75.
    int frames = 0;
    // The loop ends on the very frame that marks the bullet, while the object can still be read.
    // The limit of 60 frames, one second, keeps a bullet that misses from looping forever.
    while (!shot->mDestroyed && frames < 60) {
        Step();
        ++frames;
    }
    EXPECT_TRUE(shot->mDestroyed);
    // The way is 1.8875 units, which takes about 23.6 frames. The tolerance of two frames allows
    // for contact being noticed only at whole steps.
    EXPECT_NEAR(frames, (3.75 - 0.0625 - 1.8) / 4.8 * 60, 2);
    Step();
    EXPECT_TRUE(Named("Bullet").empty());
}

} // namespace
} // namespace ZEL
