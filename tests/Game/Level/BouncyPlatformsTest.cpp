// Bouncing, breakable and one-way platforms: whom a spring pad tells to bounce, the breakable
// platform's timing, what breaks it, its sound and what it does without its parts or with a life
// of nothing, and the one-way rule by the contact's normal and in real frames.
#include "Engine/Audio/Emitter.h"
#include "Game/Level/BreakablePlatform.h"
#include "Game/Level/OneWayPlatform.h"
#include "HazardTestKit.h"
#include "Platform/Audio/Channel.h"

#include <cmath>

namespace ZEL {
namespace {

using namespace HazardTestKit;
using TestKit::CountLines;
using TestKit::Printed;

// A brain with a single state that notes the messages it is given, so a test can see what a pad
// passes on.
json ProbeBrain() {
    return OneMachine({{"State_Probe", "Probe"}});
}

// Objects are built from keys and then begun. Most tests hand contacts over directly with Touch
// and advance a single platform with FrameUpdate, which keeps physics out of the timing; those
// that need real contacts run whole frames with Step.
class BouncyPlatformsTest : public HazardTest {
protected:
    // The box is 0.3 high and centred at -0.15, so its top lies at y 0 and heights in the tests
    // can be read as heights above the pad. Without restitution the collision itself gives no
    // bounce.
    BouncingPlat* MakePad(float elasticity, const json& brain = ProbeBrain()) {
        GameObject* object = AddBoxObject("Pad", ZEVec2(0, -0.15f), ZEVec2(4, 0.3f));
        object->GetComp<ZELBoxCollider2D>()->mRestitution = 0.0f;
        auto* pad = object->AddComp<BouncingPlat>();
        pad->FromJson({{"Elasticity", elasticity}, {"Brain", brain}});
        Begin(object);
        return pad;
    }

    // A breakable platform with its collider and skeleton, read from these keys; started.
    BreakablePlatform* MakeBreakable(const json& keys, bool collider = true, bool skeleton = true) {
        // Collider and skeleton are optional so that a test can leave one out. Those wanted are on
        // the object, and the keys are read, before it begins.
        GameObject* object = AddObject(Main(), "Crumbling", ZEVec3(0, 0, 0), ZEVec2(1, 1));
        if (collider) {
            ZELBoxCollider2D* box = object->AddComp<ZELBoxCollider2D>();
            box->mSize = ZEVec2(1, 0.3f);
            box->mIsStatic = true;
        }
        if (skeleton)
            AddSkeleton(object, "breakable_platform.spine");
        auto* platform = object->AddComp<BreakablePlatform>();
        platform->FromJson(keys);
        Begin(object);
        return platform;
    }

    // Both times are in seconds. "Idle" is listed first and is the state the platform starts in.
    static json BreakableJson(float life, float coolDown) {
        return {{"Total Life", life},
                {"Respawn Cooldown", coolDown},
                {"Brain", OneMachine({{"State_IdleBPlatform", "Idle"}, {"State_Breaking", "Breaking"},
                                      {"State_Broken", "Broken"}})}};
    }

    // Gives -1 when no animation is on track 0, so a missing track cannot pass for one rewound to
    // 0.
    static float TrackTime(const BreakablePlatform* platform) {
        spine::TrackEntry* track = platform->mAnimation->animation_state->getCurrent(0);
        return track ? track->getTrackTime() : -1.0f;
    }

    // Sounding: on a channel that plays and is not paused (a sound is set up paused).
    static bool Sounding(const Audio& audio) {
        // The starting values mean silence, so an audio without a channel, or a query that leaves
        // them untouched, counts as not sounding.
        bool playing = false;
        bool paused = true;
        if (audio.mChannel) {
            audio.mChannel->isPlaying(&playing);
            audio.mChannel->getPaused(&paused);
        }
        return playing && !paused;
    }
};

TEST_F(BouncyPlatformsTest, APadTellsOnlyPlayersToBounceAndPassesTheirContactsOn) {
    BouncingPlat* pad = MakePad(3.5f);
    // Reaches the probe state running in the pad's first machine; the test cannot go on without
    // it.
    auto* probe = dynamic_cast<PlayerKit::State_Probe*>(pad->mBrain.front().mCurrentState);
    ASSERT_NE(probe, nullptr);
    GameObject* player = AddObject(Main(), "Someone", ZEVec3(0, 0, 0), ZEVec2(1, 1));
    player->mTag = "Player";
    GameObject* crate = AddObject(Main(), "Crate", ZEVec3(0, 0, 0), ZEVec2(1, 1));
    // The tag differs only in its first letter, which shows that the comparison minds upper and
    // lower case.
    crate->mTag = "player";
    Recorder<BouncingPlatTouched> heard;
    heard.Listen(player);
    heard.Listen(crate);
    Touch(pad->mOwner, player);
    Touch(pad->mOwner, crate);
    // A contact without another object must be ignored: no message, and nothing passed to the
    // brain.
    Touch(pad->mOwner, nullptr);
    ASSERT_EQ(heard.mSeen.size(), 1u);
    EXPECT_EQ(heard.mSeen[0].mPlayer, player);
    EXPECT_EQ(heard.mSeen[0].mElasticity, 3.5f);
    EXPECT_EQ(probe->mSeen, std::vector<std::string>{"collisionEnter"}) << "only the player's contact goes on";
}

TEST_F(BouncyPlatformsTest, ABodyRestingOnAPadHearsItEveryFrame) {
    MakePad(2.0f);
    // The crate's lower edge starts at 0.45 - 0.5 = -0.05, slightly inside the pad, so there is a
    // contact from the first frame. The weak gravity keeps pressing it down after it has been
    // pushed out.
    GameObject* crate = AddBoxObject("Crate", ZEVec2(0, 0.45f), ZEVec2(1, 1), false);
    crate->GetComp<ZELBoxCollider2D>()->mRestitution = 0.0f;
    // It has the tag but no Player component, so it is told to bounce and yet stays down. Twenty
    // frames then give exactly twenty messages, one for each frame and not just one on landing.
    crate->mTag = "Player";
    rigidbody* body = crate->AddComp<rigidbody>();
    body->mInvMass = 1.0f;
    body->mGravity = ZEVec2(0, -1);
    Begin(crate);
    Recorder<BouncingPlatTouched> heard;
    heard.Listen(crate);
    Step(20);
    EXPECT_EQ(heard.mSeen.size(), 20u);
}

TEST_F(BouncyPlatformsTest, APlayerOnAPadJumps) {
    MakePad(2.0f, OneMachine({{"State_BouPlat_Idle", "Idle"}, {"State_BouPlat_Blouncing", "Bouncing"}}));
    Player* player = Begun("player1", PlayerJson(0, 0), ZEVec2(0, 0.05f));
    // The highest point is kept because the player may be on its way down again when the 40 frames
    // end. It starts at 0.05, so passing 1 takes a real jump.
    float highest = 0.0f;
    for (int f = 0; f < 40; ++f) {
        Step();
        highest = std::max(highest, TransformOf(player)->mLocal.mPosition.y);
    }
    EXPECT_GT(highest, 1.0f);
}

TEST_F(BouncyPlatformsTest, ABreakablePlatformBreaksAfterItsLifeAndComesBackAfterItsCoolDown) {
    // A quarter second sums exactly: the life's limit is strict, the cool down's is not.
    SetFrameTime(0.25);
    BreakablePlatform* platform = MakeBreakable(BreakableJson(2.0f, 3.0f));
    ZELBoxCollider2D* box = platform->mCollider;
    // The speed is the animation's length divided by the life, less 0.01: 1 / 2 - 0.01 = 0.49. At
    // that speed the animation needs about 2.04 s, so it does not run out before the platform
    // breaks.
    EXPECT_NEAR(platform->mAnimationSpeed, 1.0f / 2.0f - 0.01f, 1e-6) << "its 1 s animation over 2 s, a little slower";
    EXPECT_EQ(CurrentState(platform), "Idle");
    // The speed is worked out in advance but applied only in "Breaking"; until then a time scale
    // of 0 holds the animation still.
    EXPECT_EQ(platform->mAnimation->time_scale, 0.0f);

    GameObject* toucher = AddObject(Main(), "Bullet", ZEVec3(0, 0, 0), ZEVec2(1, 1));
    // The touch alone is not checked: the state is read after the next frame update, and time in
    // "Breaking" counts from there.
    Touch(platform->mOwner, toucher);
    platform->FrameUpdate();
    ASSERT_EQ(CurrentState(platform), "Breaking");
    EXPECT_NEAR(platform->mAnimation->time_scale, 0.49f, 1e-6);
    // 2.0 s in "Breaking" is not more than its life; 2.25 s is. Contacts meanwhile change nothing.
    for (int f = 0; f < 8; ++f) {
        Touch(platform->mOwner, toucher);
        platform->FrameUpdate();
    }
    EXPECT_EQ(CurrentState(platform), "Breaking");
    EXPECT_TRUE(box->mEnabled);
    // The ninth frame brings the time to 9 x 0.25 = 2.25 s, the first value above the life of 2.
    platform->FrameUpdate();
    ASSERT_EQ(CurrentState(platform), "Broken");
    // A broken platform has to stop holding things, so its collider is switched off until it comes
    // back.
    EXPECT_FALSE(box->mEnabled);
    EXPECT_EQ(platform->mAnimation->time_scale, 0.0f);
    // At exactly 3.0 s in "Broken" it is back, rewound and still.
    for (int f = 0; f < 11; ++f) {
        // Touch hands the contact over directly, so it arrives even with the collider off; it must
        // neither restart the wait nor shorten it. Eleven frames make 2.75 s.
        Touch(platform->mOwner, toucher);
        platform->FrameUpdate();
    }
    EXPECT_EQ(CurrentState(platform), "Broken");
    EXPECT_FALSE(box->mEnabled);
    // The twelfth frame reaches 12 x 0.25 = 3.0 s. Reaching the cool down is enough; a strict
    // limit would need one frame more.
    platform->FrameUpdate();
    EXPECT_EQ(CurrentState(platform), "Idle");
    EXPECT_TRUE(box->mEnabled);
    EXPECT_EQ(platform->mAnimation->time_scale, 0.0f);
    // Without the rewind the next break would go on from where the last one stopped.
    EXPECT_EQ(TrackTime(platform), 0.0f);
    // And it can break again.
    Touch(platform->mOwner, toucher);
    platform->FrameUpdate();
    EXPECT_EQ(CurrentState(platform), "Breaking");
}

TEST_F(BouncyPlatformsTest, OnlyACameraTriggerLeavesABreakablePlatformWhole) {
    struct ToucherCase {
        const char* name;
        const char* tag;
        bool breaks;
    };
    // The name alone decides, and it must match in full and in case: a different first letter or
    // an added digit makes the toucher break the platform. A "Player" tag on a camera trigger
    // changes nothing.
    const ToucherCase cases[] = {{"CameraTrigger", "", false}, {"CameraTrigger", "Player", false},
                                 {"cameratrigger", "", true},  {"CameraTrigger2", "", true},
                                 {"player1", "Player", true},  {"SlowPotion", "", true}};
    for (const ToucherCase& c : cases) {
        BreakablePlatform* platform = MakeBreakable(BreakableJson(1.0f, 1.0f));
        GameObject* toucher = AddObject(Main(), c.name, ZEVec3(0, 0, 0), ZEVec2(1, 1));
        toucher->mTag = c.tag;
        // The first frame starts the break and the other two stay short of the life of 1 s, so a
        // touched platform is still found in "Breaking".
        for (int f = 0; f < 3; ++f) {
            Touch(platform->mOwner, toucher);
            platform->FrameUpdate();
        }
        EXPECT_EQ(CurrentState(platform), c.breaks ? "Breaking" : "Idle") << c.name << " " << c.tag;
        Main()->DestroyObject(toucher);
        Main()->DestroyObject(platform->mOwner);
    }
}

TEST_F(BouncyPlatformsTest, TheBreakSoundIsAddedOnceAndPlaysWhenBreakingStarts) {
    BreakablePlatform* platform = MakeBreakable(BreakableJson(1.0f, 1.0f));
    // The object was built without an emitter, so the platform has to add one itself.
    ASSERT_NE(platform->mEmitter, nullptr);
    EXPECT_EQ(platform->mEmitter, platform->mOwner->GetComp<EmiterComp>()) << "added to the object";
    ASSERT_EQ(platform->mEmitter->mAudios.size(), 1u);
    const Audio& sound = platform->mEmitter->mAudios[0];
    EXPECT_EQ(SoundNameOf(sound), "Breakable Platforms");
    EXPECT_EQ(sound.mGroupId, "SFX");
    // The sound is ready but still paused, as nothing has touched the platform.
    EXPECT_FALSE(Sounding(sound));

    platform->Start();
    EXPECT_EQ(platform->mEmitter->mAudios.size(), 1u) << "a second start finds the sound of the first";

    Touch(platform->mOwner, AddObject(Main(), "Bullet", ZEVec3(0, 0, 0), ZEVec2(1, 1)));
    platform->FrameUpdate();
    EXPECT_TRUE(Sounding(platform->mEmitter->mAudios[0]));

    // An emitter that already holds the sound gets none.
    GameObject* other = AddObject(Main(), "Other", ZEVec3(0, 0, 0), ZEVec2(1, 1));
    // The emitter and its sound are in place before the platform is added, so it must use this
    // emitter and recognise the sound by its file.
    EmiterComp* emitter = other->AddComp<EmiterComp>();
    emitter->mAudios.emplace_back();
    emitter->mAudios.back().SetSound(".\\data\\Music_Sounds\\SOUND FX\\Juego\\Breakable Platforms.mp3");
    auto* second = other->AddComp<BreakablePlatform>();
    // This object has no collider, skeleton or brain. What the platform says about that is not the
    // subject here, so it is caught and dropped.
    Printed([&] { Begin(other); });
    EXPECT_EQ(second->mEmitter, emitter);
    EXPECT_EQ(emitter->mAudios.size(), 1u);
}

TEST_F(BouncyPlatformsTest, ALifeOfNothingStandsTheAnimationStillAndBreaksAtOnce) {
    // Dividing by a life of 0 would give an infinite speed, and a life of -1 would give 1 / -1 -
    // 0.01 = -1.01, which plays backwards. Both must give 0 instead.
    for (const float life : {0.0f, -1.0f}) {
        SCOPED_TRACE(life);
        BreakablePlatform* platform = MakeBreakable(BreakableJson(life, 1.0f));
        EXPECT_EQ(platform->mAnimationSpeed, 0.0f);
        EXPECT_TRUE(std::isfinite(platform->mAnimationSpeed));
        Touch(platform->mOwner, AddObject(Main(), "Bullet", ZEVec3(0, 0, 0), ZEVec2(1, 1)));
        platform->FrameUpdate();
        EXPECT_EQ(CurrentState(platform), "Breaking");
        EXPECT_EQ(platform->mAnimation->time_scale, 0.0f);
        // Time spent in "Breaking" is more than a life of 0 or less after one frame, so the
        // platform breaks at once. The second frame stays within the cool down of 1 s and leaves
        // it in "Broken".
        platform->FrameUpdate();
        platform->FrameUpdate();
        EXPECT_EQ(CurrentState(platform), "Broken");
        Main()->DestroyObject(platform->mOwner);
    }
}

TEST_F(BouncyPlatformsTest, MissingKeysAndPartsAreSaidAndThePlatformGoesOnWithoutThem) {
    BreakablePlatform reader;
    // A boolean is not taken as a number, and the cool down is absent: one line for each. The null
    // brain adds no line while reading, hence exactly two. The life stays at its default of 0.
    std::string printed = Printed([&] { reader.FromJson({{"Total Life", true}, {"Brain", nullptr}}); });
    EXPECT_EQ(CountLines(printed), 2) << printed;
    EXPECT_NE(printed.find("\"Total Life\""), std::string::npos);
    EXPECT_NE(printed.find("\"Respawn Cooldown\""), std::string::npos);
    EXPECT_EQ(reader.mTotalLife, 0.0f);

    BouncingPlat pad;
    // Text in place of a number is reported once and the default elasticity of 2 stays.
    printed = Printed([&] { pad.FromJson({{"Elasticity", "high"}, {"Brain", nullptr}}); });
    EXPECT_EQ(CountLines(printed), 1) << printed;
    EXPECT_NE(printed.find("\"Elasticity\""), std::string::npos);
    EXPECT_EQ(pad.mElasticity, 2.0f);

    struct PartsCase {
        const char* label;
        bool collider;
        bool skeleton;
        bool brain;
        const char* said;
    };
    // Each case leaves out exactly one part and so expects exactly one line, which must name that
    // part.
    const PartsCase cases[] = {
        {"no collider", false, true, true, "no ZELBoxCollider2D"},
        {"no skeleton", true, false, true, "no SkeletonAnimComp"},
        {"empty Brain", true, true, false, "\"Brain\" holds no state machine"},
    };
    for (const PartsCase& c : cases) {
        SCOPED_TRACE(c.label);
        json keys = BreakableJson(0.25f, 0.25f);
        if (!c.brain)
            keys["Brain"] = nullptr;
        BreakablePlatform* platform = nullptr;
        // Building and running are captured together. A complaint repeated on every frame would
        // give up to 60 lines instead of one, and a use of the missing part would show here as
        // well.
        printed = Printed([&] {
            platform = MakeBreakable(keys, c.collider, c.skeleton);
            for (int f = 0; f < 60; ++f) {
                // The platform serves as its own toucher, since whatever is not named
                // "CameraTrigger" can break it.
                Touch(platform->mOwner, platform->mOwner);
                platform->FrameUpdate();
            }
        });
        EXPECT_EQ(CountLines(printed), 1) << printed;
        EXPECT_NE(printed.find(c.said), std::string::npos) << printed;
        Main()->DestroyObject(platform->mOwner);
    }
}

TEST_F(BouncyPlatformsTest, TheOneWayRuleResolvesOnlyNormalsPointingDown) {
    struct NormalCase {
        const char* label;
        ZEVec2 normal;
        bool resolved;
    };
    // The normal points from the crate to the ledge, so a downward one means that the crate is
    // above. Level and upward normals are left alone, which lets things pass from the side and
    // from below.
    const NormalCase cases[] = {
        {"landing from above", ZEVec2(0, -1), true},
        {"a slope from above", ZEVec2(0.6f, -0.8f), true},
        {"side contact", ZEVec2(1, 0), false},
        {"side contact, other way", ZEVec2(-1, 0), false},
        {"from below", ZEVec2(0, 1), false},
        {"slope from below", ZEVec2(-0.6f, 0.8f), false},
    };
    GameObject* ledge = AddBoxObject("Ledge", ZEVec2(0, 0), ZEVec2(4, 0.3f));
    ledge->GetComp<ZELBoxCollider2D>()->mIsGhost = true;
    ledge->AddComp<topColPlat>();
    Begin(ledge);
    for (const NormalCase& c : cases) {
        SCOPED_TRACE(c.label);
        // The crate starts away from the origin, at (1, 0.6), which is why that start is taken off
        // again when the movement is measured.
        GameObject* crate = AddBoxObject("Crate", ZEVec2(1, 0.6f), ZEVec2(1, 1), false);
        rigidbody* body = crate->AddComp<rigidbody>();
        body->mInvMass = 1.0f;
        Begin(crate);
        // Moving along the normal, into the ledge.
        body->mVelocity = c.normal * 2.0f;
        // The boxes really overlap by only 0.05, so a move of 0.25 shows that the contact's own
        // depth is used. For the normal (0.6, -0.8) the crate moves against it by (-0.15, 0.2).
        const float penetration = 0.25f;
        Touch(ledge, crate, c.normal, penetration, crate->GetComp<ZELBoxCollider2D>(), ledge->GetComp<ZELBoxCollider2D>());
        const TransformComp* transform = crate->GetComp<TransformComp>();
        const ZEVec2 moved(transform->mLocal.mPosition.x - 1.0f, transform->mLocal.mPosition.y - 0.6f);
        if (c.resolved) {
            EXPECT_NEAR(moved.x, -c.normal.x * penetration, 1e-6);
            EXPECT_NEAR(moved.y, -c.normal.y * penetration, 1e-6);
            // The test asks for no transform pass here, so the world position must already have
            // followed the local one.
            EXPECT_NEAR(transform->mWorld.mPosition.y, transform->mLocal.mPosition.y, 1e-6);
            // All the normals have length 1, so this product starts at 2; at 0 or below, the crate
            // no longer moves towards the ledge.
            EXPECT_LE(body->mVelocity.Dot(c.normal), 1e-5) << "no longer moving into the ledge";
        } else {
            // An unresolved contact must leave both position and velocity exactly as they were, so
            // these are compared without a tolerance.
            EXPECT_EQ(moved.x, 0.0f);
            EXPECT_EQ(moved.y, 0.0f);
            EXPECT_EQ(body->mVelocity.x, c.normal.x * 2.0f);
            EXPECT_EQ(body->mVelocity.y, c.normal.y * 2.0f);
        }
        Main()->DestroyObject(crate);
    }
    EXPECT_EQ(ledge->GetComp<TransformComp>()->mLocal.mPosition.y, 0.0f) << "a static side stays";
}

TEST_F(BouncyPlatformsTest, AOneWayPlatformHoldsWhatLandsAndLetsThroughWhatRises) {
    GameObject* ledge = AddBoxObject("Ledge", ZEVec2(0, 0), ZEVec2(6, 0.3f));
    ledge->GetComp<ZELBoxCollider2D>()->mIsGhost = true;
    ledge->GetComp<ZELBoxCollider2D>()->mRestitution = 0.0f;
    ledge->AddComp<topColPlat>();
    Begin(ledge);
    // The two crates are dropped 3 apart and are 0.5 wide, so they never meet, and both stay over
    // the ledge, which reaches from -3 to 3.
    auto drop = [&](float x, float y, ZEVec2 velocity) {
        GameObject* crate = AddBoxObject("Crate", ZEVec2(x, y), ZEVec2(0.5f, 0.5f), false);
        crate->GetComp<ZELBoxCollider2D>()->mRestitution = 0.0f;
        rigidbody* body = crate->AddComp<rigidbody>();
        body->mInvMass = 1.0f;
        body->mGravity = ZEVec2(0, -20);
        body->mVelocity = velocity;
        Begin(crate);
        return crate->GetComp<TransformComp>();
    };
    TransformComp* lander = drop(-1.5f, 1.5f, ZEVec2(0, 0));
    // Unhindered, a speed of 12 against a gravity of 20 rises 144 / 40 = 3.6, from -2 to about
    // 1.6, so there is ample speed to get through the ledge.
    TransformComp* riser = drop(1.5f, -2.0f, ZEVec2(0, 12));
    float riserHighest = -10.0f;
    for (int f = 0; f < 90; ++f) {
        Step();
        // The riser falls back within the 90 frames, so its final position would not show how far
        // it came.
        riserHighest = std::max(riserHighest, riser->mLocal.mPosition.y);
    }
    EXPECT_NEAR(lander->mLocal.mPosition.y, 0.15f + 0.25f, 0.05f) << "resting on the ledge's top";
    // With its centre at 0.5 the crate's lower edge is at 0.25, clear of the ledge's top at 0.15.
    EXPECT_GT(riserHighest, 0.5f) << "it rose through the ledge";
}

} // namespace
} // namespace ZEL
