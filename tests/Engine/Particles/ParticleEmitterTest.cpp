// The particle emitter without drawing: its pool and lists, how many particles each frame emits,
// how they age, move and die over frames of a fixed frame time, and its JSON.
#include "Engine/Core/FRC.h"
#include "Engine/Core/JsonRead.h"
#include "Engine/Core/TransformComp.h"
#include "Engine/Graphics/Components/ParticleEmitter.h"
#include "Engine/Graphics/Texture.h"
#include "Engine/Math/MathUtils.h"
#include "Engine/Resources/ResourceManager.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace ZEL {
namespace {

// Gives each test its own emitter, tied to a bare transform without a game object, plus a fixed
// random seed and frame time. Tests can therefore count frames and predict ages exactly.
class ParticleEmitterTest : public testing::Test {
protected:
    void SetUp() override {
        SeedRand15(7);
        mFrc = GetSingleton<FRC>();
        // Update advances the particles by this time, so one call ages them by 0.1 s.
        mFrc->mFrameTime = 0.1;
        // Set by hand because the emitter has no owner here to find the component on; emitted
        // particles take their starting place from it.
        mEmitter.mTransform = &mTransform;
        // Long lives unless a test says otherwise, so counts change only by emission.
        mEmitter.mProperties.mLifeTimeRange = {100.0f, 100.0f};
    }
    // Runs before the fixture's members are destroyed, so mEmitter and mTransform outlive the
    // singletons for a moment.
    void TearDown() override { DeleteSingletons(); }

    size_t Active() const { return mEmitter.mActiveList.size(); }

    FRC* mFrc = nullptr;
    TransformComp mTransform;
    ParticleEmitter mEmitter;
};

TEST_F(ParticleEmitterTest, AllFiveHundredParticlesStartFreeInPoolOrder) {
    ASSERT_EQ(mEmitter.mPool.size(), 500u);
    EXPECT_TRUE(mEmitter.mActiveList.empty());
    ASSERT_EQ(mEmitter.mFreeList.size(), 500u);
    size_t i = 0;
    // The lists hold pointers into mPool, not particles, so the pool's elements must stay where
    // they are for as long as the lists are in use.
    for (Particle* p : mEmitter.mFreeList)
        EXPECT_EQ(p, &mEmitter.mPool[i++]);
}

TEST_F(ParticleEmitterTest, EmitTakesFromTheFrontOfTheFreeListUntilItRunsOut) {
    struct EmitCase {
        int already;
        int asked;
        int emitted;
    };
    // With 495 already out, only 5 of the 10 asked for are left, so Emit returns 5: its result is
    // what it really emitted, not what was asked. Zero and negative requests emit nothing.
    const EmitCase cases[] = {{0, 3, 3}, {0, 0, 0}, {0, -4, 0}, {495, 10, 5}, {500, 10, 0}};
    for (const EmitCase& c : cases) {
        ParticleEmitter emitter;
        emitter.mTransform = &mTransform;
        ASSERT_EQ(emitter.Emit(c.already), c.already);
        // Remembered before the second Emit, which takes it off the free list.
        Particle* front = emitter.mFreeList.empty() ? nullptr : emitter.mFreeList.front();
        EXPECT_EQ(emitter.Emit(c.asked), c.emitted) << c.already << " + " << c.asked;
        EXPECT_EQ(emitter.mActiveList.size(), static_cast<size_t>(c.already + c.emitted));
        // A particle is in exactly one of the two lists, so their sizes add up to the pool's
        // whatever has been emitted.
        EXPECT_EQ(emitter.mActiveList.size() + emitter.mFreeList.size(), 500u);
        if (c.emitted > 0) {
            // New particles are appended to the active list, so the first of the second batch sits
            // right after the ones already there.
            EXPECT_EQ(*std::next(emitter.mActiveList.begin(), c.already), front);
        }
    }
}

TEST_F(ParticleEmitterTest, EachFrameEmitsWhatTheRateAndLimitLeaveRoom) {
    // limit, rate and count go into mMaxActiveCount, mEmitRate and mParticleCount; active
    // particles are emitted beforehand, and after is the number expected once a single Update has
    // run.
    struct RateCase {
        const char* label;
        int32_t limit;
        int32_t rate;
        uint32_t count;
        int active;
        size_t after;
    };
    // A positive rate is added whole once the limit check has passed, so 99 + 5 = 104 may
    // overshoot a limit of 100. A rate of -1 instead emits the difference, 100 - 40 = 60. With
    // both at -1 the target is mParticleCount, and 600 is cut to the pool's 500.
    const RateCase cases[] = {
        {"the limit is checked before emitting", 100, 5, 0, 99, 104},
        {"more than the limit stops emission", 100, 5, 0, 101, 101},
        {"at the limit it still emits", 100, 5, 0, 100, 105},
        {"rate -1 fills up to the limit", 100, -1, 0, 40, 100},
        {"rate -1 over the limit emits nothing", 100, -1, 0, 100, 100},
        {"both -1 fill up to the count", -1, -1, 300, 0, 300},
        {"never more than the pool", -1, -1, 600, 10, 500},
        {"a negative limit never stops emission", -5, 3, 0, 200, 203},
        {"a rate of 0 emits nothing", 100, 0, 0, 0, 0},
    };
    for (const RateCase& c : cases) {
        ParticleEmitter emitter;
        emitter.mTransform = &mTransform;
        // Long enough that none of the particles emitted beforehand dies during the one Update.
        emitter.mProperties.mLifeTimeRange = {100.0f, 100.0f};
        emitter.mProperties.mMaxActiveCount = c.limit;
        emitter.mProperties.mEmitRate = c.rate;
        emitter.mParticleCount = c.count;
        emitter.Emit(c.active);
        emitter.Update();
        EXPECT_EQ(emitter.mActiveList.size(), c.after) << c.label;
    }
}

TEST_F(ParticleEmitterTest, CountsOverFramesFollowTheLifetimes) {
    // One a frame, each living 0.25 s at 0.1 s a frame: the fourth frame's death makes room.
    mEmitter.mProperties.mLifeTimeRange = {0.25f, 0.25f};
    mEmitter.mProperties.mEmitRate = 1;
    std::vector<size_t> counts;
    for (int frame = 0; frame < 6; ++frame) {
        mEmitter.Update();
        counts.push_back(Active());
    }
    // In the fourth frame the ages 0.2, 0.1 and 0 become 0.3, 0.2 and 0.1. The first is past 0.25
    // and dies, then a new one is emitted, so the count stays at 3.
    EXPECT_EQ(counts, (std::vector<size_t>{1, 2, 3, 3, 3, 3}));
}

TEST_F(ParticleEmitterTest, AParticleLivesWhileItsAgeEqualsItsLifetimeAndDiesToTheBackOfTheFreeList) {
    mEmitter.mProperties.mEmitRate = 0;
    mEmitter.mProperties.mLifeTimeRange = {0.2f, 0.2f};
    mEmitter.Emit(1);
    Particle* particle = mEmitter.mActiveList.front();
    mEmitter.Update();
    mEmitter.Update();
    // Exact comparison works because adding 0.1f to itself is a doubling, which floats do without
    // rounding. Death needs an age greater than the lifetime, so the particle survives this frame
    // and dies at about 0.3 in the next.
    EXPECT_EQ(particle->mAge, 0.2f);
    EXPECT_EQ(Active(), 1u);
    mEmitter.Update();
    EXPECT_EQ(Active(), 0u);
    // Going to the back means that the particle is reused only after the 499 others that were free
    // before it.
    EXPECT_EQ(mEmitter.mFreeList.back(), particle);
}

TEST_F(ParticleEmitterTest, TheParticleBehindADeadOneIsStillAdvancedThatFrame) {
    mEmitter.mProperties.mEmitRate = 0;
    mEmitter.mProperties.mLifeTimeRange = {0.0f, 0.0f};
    mEmitter.Emit(1);
    // The range is read when a particle is emitted, so the first one keeps its lifetime of 0 and
    // dies in the coming step while the second lives on. Removing the first from the list during
    // the walk must not make the walk skip the second.
    mEmitter.mProperties.mLifeTimeRange = {1.0f, 1.0f};
    mEmitter.Emit(1);
    Particle* second = mEmitter.mActiveList.back();
    mEmitter.Update();
    ASSERT_EQ(Active(), 1u);
    EXPECT_EQ(mEmitter.mActiveList.front(), second);
    EXPECT_FLOAT_EQ(second->mAge, 0.1f);
}

TEST_F(ParticleEmitterTest, ParticlesEmittedInAFrameFirstAgeInTheNext) {
    mEmitter.mProperties.mEmitRate = 2;
    // Update ages the particles that are already active before it emits, so the two new ones still
    // have age 0 here. The frame counts in the lifetime test depend on this order.
    mEmitter.Update();
    for (const Particle* p : mEmitter.mActiveList)
        EXPECT_EQ(p->mAge, 0.0f);
}

TEST_F(ParticleEmitterTest, SpawnDrawsEachValueFromItsRangeInOrderFromTheSharedSequence) {
    EmitterProperties& p = mEmitter.mProperties;
    p.mLifeTimeRange = {1.0f, 2.0f};
    // Each range holds a start pair and an end pair, and each pair a minimum and a maximum. The
    // bounds of the scale components do not overlap, so a value drawn from the wrong one would
    // stand out.
    p.mScaleRange = {{ZEVec2(0, 10), ZEVec2(1, 20)}, {ZEVec2(100, 1000), ZEVec2(200, 2000)}};
    p.mRotRange = {{-1.0f, 1.0f}, {5.0f, 6.0f}};
    p.mVelRange = {{ZEVec2(-3, 30), ZEVec2(3, 40)}, {ZEVec2(50, 500), ZEVec2(60, 600)}};
    p.mDragRange = {{0.0f, 0.5f}, {7.0f, 8.0f}};

    SeedRand15(1234);
    std::vector<float> r;
    // Records the sequence first; reseeding with the same number below makes SpawnParticle draw
    // the same values, so r[i] is what its draw number i must have been. It uses draws 0 to 16,
    // and r[17] is the one it must leave for the next caller.
    for (int i = 0; i < 18; ++i)
        r.push_back(static_cast<float>(Rand15()) / 32767.0f);
    auto at = [&](int i, float lo, float hi) { return lo + (hi - lo) * r[static_cast<size_t>(i)]; };

    SeedRand15(1234);
    Particle particle;
    mEmitter.SpawnParticle(particle, p);
    EXPECT_FLOAT_EQ(particle.mLifeTime, at(0, 1, 2));
    EXPECT_FLOAT_EQ(particle.mScaleStart.x, at(1, 0, 1));
    EXPECT_FLOAT_EQ(particle.mScaleStart.y, at(2, 10, 20));
    EXPECT_FLOAT_EQ(particle.mScaleEnd.x, at(3, 100, 200));
    EXPECT_FLOAT_EQ(particle.mScaleEnd.y, at(4, 1000, 2000));
    EXPECT_FLOAT_EQ(particle.mRotStart, at(5, -1, 1));
    EXPECT_FLOAT_EQ(particle.mRotEnd, at(6, 5, 6));
    EXPECT_FLOAT_EQ(particle.mVelStart.x, at(7, -3, 3));
    EXPECT_FLOAT_EQ(particle.mVelStart.y, at(8, 30, 40));
    EXPECT_FLOAT_EQ(particle.mVelEnd.x, at(9, 50, 60));
    EXPECT_FLOAT_EQ(particle.mVelEnd.y, at(10, 500, 600));
    // Draws 11 and 12 go to the turning speed, which no particle uses.
    EXPECT_FLOAT_EQ(particle.mDragStart, at(13, 0, 0.5f));
    EXPECT_FLOAT_EQ(particle.mDragEnd, at(14, 7, 8));
    // Two more draws for the turning drag; the sequence goes on after them.
    EXPECT_FLOAT_EQ(RandFloat01(), r[17]);
    EXPECT_EQ(particle.mAge, 0.0f);
    // The current velocity and drag begin at their start values, and a particle whose physics
    // properties are not animated goes on using those.
    EXPECT_EQ(particle.mVelocity.x, particle.mVelStart.x);
    EXPECT_EQ(particle.mDrag, particle.mDragStart);
}

TEST_F(ParticleEmitterTest, ParticlesStartAtTheEmittersOwnTransformAndDoNotFollowIt) {
    // Local and world differ in each part, which shows that emission copies the local transform.
    // Moving the emitter afterwards must leave the particle where it was.
    mTransform.mLocal = Transform(ZEVec3(3, 4, 5), ZEVec2(2, 3), 0.5f);
    mTransform.mWorld = Transform(ZEVec3(100, 100, 100), ZEVec2(9, 9), 1.0f);
    mEmitter.Emit(1);
    mTransform.mLocal.mPosition = ZEVec3(-50, -50, 0);
    const Transform& t = mEmitter.mActiveList.front()->mTransform;
    EXPECT_EQ(t.mPosition.x, 3.0f);
    EXPECT_EQ(t.mPosition.y, 4.0f);
    EXPECT_EQ(t.mPosition.z, 5.0f);
    EXPECT_EQ(t.mScale.x, 2.0f);
    EXPECT_EQ(t.mScale.y, 3.0f);
    EXPECT_EQ(t.mRotation, 0.5f);
}

TEST_F(ParticleEmitterTest, FlagsDecideWhatALivingParticleAnimates) {
    // The four flags of the emitter's properties, then the position, scale and rotation expected
    // after a single step.
    struct FlagCase {
        const char* label;
        bool physics, animate, animatePhx, locked;
        ZEVec2 position;
        ZEVec2 scale;
        float rotation;
    };
    // Lifetime 1, age 0.25 after one step of 0.25 s; every range's bounds are equal.
    // Velocity (4, 8) -> (8, 16) and drag 1 -> 3: at t = 0.25, (5, 10) * 1.5 * 0.25.
    const FlagCase cases[] = {
        {"all on", true, true, true, true, {1.875f, 3.75f}, {1.25f, 1.5f}, 0.1f},
        {"velocity and drag keep their start", true, true, false, true, {1.0f, 2.0f}, {1.25f, 1.5f}, 0.1f},
        {"no physics stays put", false, true, true, true, {0, 0}, {1.25f, 1.5f}, 0.1f},
        {"no animation keeps the emitter's scale", true, false, true, true, {1.875f, 3.75f}, {7, 7}, 0.1f},
        {"unlocked rotation with physics stays", true, true, true, false, {1.875f, 3.75f}, {1.25f, 1.5f}, 0.1f},
        {"unlocked rotation without physics turns", false, true, true, false, {0, 0}, {1.25f, 1.5f}, 0.75f},
    };
    for (const FlagCase& c : cases) {
        EmitterProperties p;
        p.mbUsePhysics = c.physics;
        p.mbAnimateProperties = c.animate;
        p.mbAnimatePhxProperties = c.animatePhx;
        p.mbLockedRotation = c.locked;
        p.mLifeTimeRange = {1.0f, 1.0f};
        p.mVelRange = {{ZEVec2(4, 8), ZEVec2(4, 8)}, {ZEVec2(8, 16), ZEVec2(8, 16)}};
        p.mDragRange = {{1.0f, 1.0f}, {3.0f, 3.0f}};
        p.mScaleRange = {{ZEVec2(1, 1), ZEVec2(1, 1)}, {ZEVec2(2, 3), ZEVec2(2, 3)}};
        p.mRotRange = {{0.5f, 0.5f}, {1.5f, 1.5f}};
        Particle particle;
        mEmitter.SpawnParticle(particle, p);
        // Known values that differ from the animated ones: where a case expects (7, 7) or 0.1,
        // that property was left untouched. Depth must stay 4 in all cases.
        particle.mTransform = Transform(ZEVec3(0, 0, 4), ZEVec2(7, 7), 0.1f);
        // The result tells whether the particle has died. Age is advanced before the
        // interpolation, so the first step already works at t = 0.25 rather than 0.
        EXPECT_FALSE(mEmitter.UpdateParticle(particle, 0.25f, p)) << c.label;
        EXPECT_FLOAT_EQ(particle.mTransform.mPosition.x, c.position.x) << c.label;
        EXPECT_FLOAT_EQ(particle.mTransform.mPosition.y, c.position.y) << c.label;
        EXPECT_EQ(particle.mTransform.mPosition.z, 4.0f) << c.label;
        EXPECT_FLOAT_EQ(particle.mTransform.mScale.x, c.scale.x) << c.label;
        EXPECT_FLOAT_EQ(particle.mTransform.mScale.y, c.scale.y) << c.label;
        EXPECT_FLOAT_EQ(particle.mTransform.mRotation, c.rotation) << c.label;
    }
}

TEST_F(ParticleEmitterTest, AZeroLifetimeDiesWithAPositiveStepAndStaysFiniteWithoutOne) {
    EmitterProperties p;
    p.mLifeTimeRange = {0.0f, 0.0f};
    Particle particle;
    mEmitter.SpawnParticle(particle, p);
    // Age 0 is not greater than lifetime 0, so the particle still lives, and dividing age by
    // lifetime would be 0 / 0. The finite checks make sure that no NaN reaches the transform; the
    // later step of 0.01 then exceeds the lifetime.
    EXPECT_FALSE(mEmitter.UpdateParticle(particle, 0.0f, p));
    EXPECT_TRUE(std::isfinite(particle.mTransform.mScale.x));
    EXPECT_TRUE(std::isfinite(particle.mTransform.mPosition.x));
    EXPECT_TRUE(mEmitter.UpdateParticle(particle, 0.01f, p));
}

TEST_F(ParticleEmitterTest, JsonWritesEveryKeyAndReadsItBack) {
    ParticleEmitter source;
    source.mParticleCount = 42;
    EmitterProperties& p = source.mProperties;
    p.mMaxActiveCount = -1;
    p.mEmitRate = 7;
    p.mbUsePhysics = false;
    p.mbLockedRotation = false;
    p.mLifeTimeRange = {0.5f, 1.5f};
    p.mColor = ZEVec4(0.25f, 0.5f, 0.75f, 1.0f);
    p.mVelRange = {{ZEVec2(1, 2), ZEVec2(3, 4)}, {ZEVec2(5, 6), ZEVec2(7, 8)}};
    p.mRotRange = {{0.125f, 0.25f}, {0.5f, 1.0f}};
    p.mParticleTexture = GetResource<Texture>("Spark.png");
    json written;
    source.ToJson(written);

    const char* keys[] = {"mParticleCount", "mMaxActiveCount", "mEmitRate", "mLifeTimeRange", "color", "mbUsePhysics",
                          "mbAnimateProperties", "mbAnimatePhxProperties", "mbLockedRotation", "mVelRange",
                          "mScaleRange", "mAngVelRange", "mDragRange", "mAngDragRange", "mRotRange", "mParticleTexture"};
    // The equal size together with the lookups below means that exactly these 16 keys are written,
    // so a new property has to be added here as well. The colour is stored as "color", without the
    // member prefix.
    EXPECT_EQ(written.size(), std::size(keys));
    for (const char* key : keys)
        EXPECT_TRUE(written.contains(key)) << key;
    EXPECT_TRUE(written["mParticleCount"].is_number_unsigned());
    EXPECT_TRUE(written["mMaxActiveCount"].is_number_integer());
    // The lifetime is a plain range with its own key names, while the ranges with a start and an
    // end nest "min_val" and "max_val" inside "start_val" and "end_val".
    EXPECT_TRUE(written["mLifeTimeRange"]["start"].is_number_float());
    EXPECT_EQ(written["mVelRange"]["end_val"]["max_val"], json({{"x", 7.0}, {"y", 8.0}}));
    EXPECT_EQ(written["mRotRange"]["start_val"]["max_val"], 0.25);
    EXPECT_EQ(written["mParticleTexture"], "Spark.png");

    JsonFileScope scope("./data/jsons/NIVEL_1.json");
    ParticleEmitter back;
    // Reading reports problems by printing them, so empty output means that each key was found
    // with the right type.
    EXPECT_EQ(TestKit::Printed([&] { back.FromJson(written); }), "");
    json again;
    back.ToJson(again);
    // Comparing the two documents covers the properties not set above as well, without a check for
    // each.
    EXPECT_EQ(again, written);
    EXPECT_EQ(back.mProperties.mParticleTexture, p.mParticleTexture);
}

TEST_F(ParticleEmitterTest, AnEmptyTextureNameMeansTheDefaultPicture) {
    json value;
    mEmitter.ToJson(value);
    EXPECT_EQ(value["mParticleTexture"], "Default.png");
    value["mParticleTexture"] = "";
    ParticleEmitter back;
    back.FromJson(value);
    EXPECT_EQ(back.mProperties.mParticleTexture, GetResource<Texture>("Default.png"));
}

TEST_F(ParticleEmitterTest, MissingOrMistypedKeysAreReportedAndTheRestIsRead) {
    json value;
    mEmitter.ToJson(value);
    // Three separate faults follow: a missing key, a string where a flag belongs, and a key
    // missing deep inside a nested range. The changed limit after them is valid and shows that one
    // fault does not stop the rest from being read.
    value.erase("mEmitRate");
    value["mbUsePhysics"] = "yes";
    value["mDragRange"]["end_val"].erase("min_val");
    value["mMaxActiveCount"] = 33;

    JsonFileScope scope("./data/jsons/NIVEL_1.json");
    ParticleEmitter back;
    const std::string said = TestKit::Printed([&] { back.FromJson(value); });
    // One line is printed for each fault, and the file named by the scope above appears in the
    // output.
    EXPECT_EQ(TestKit::CountLines(said), 3) << said;
    for (const char* key : {"\"mEmitRate\"", "\"mbUsePhysics\"", "\"min_val\"", "NIVEL_1.json"})
        EXPECT_NE(said.find(key), std::string::npos) << key << " in " << said;
    // A property that could not be read keeps the value a newly made emitter has: a rate of 1,
    // physics on and 0.98 as the lower bound of the end drag.
    EXPECT_EQ(back.mProperties.mEmitRate, 1);
    EXPECT_TRUE(back.mProperties.mbUsePhysics);
    EXPECT_EQ(back.mProperties.mDragRange.mEnd.mMin, 0.98f);
    EXPECT_EQ(back.mProperties.mMaxActiveCount, 33);
}

} // namespace
} // namespace ZEL
