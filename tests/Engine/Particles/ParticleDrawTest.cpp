// Live particles drawn in a whole frame of the graphics system and read back from the window:
// one quad each, where and as large as the emitter was when it emitted them.
#include "Engine/Core/FRC.h"
#include "Engine/Graphics/Components/ParticleEmitter.h"
#include "Engine/Graphics/FrameKit.h"
#include "Engine/Graphics/Texture.h"

namespace ZEL {
namespace {

class ParticleDrawTest : public FrameTest {
protected:
    // An emitter whose particles stay as emitted: no movement, no growth, no deaths, no emission of its own.
    ParticleEmitter* AddEmitter(Space* space, const ZEVec3& position, const ZEVec2& scale) {
        GameObject* object = AddObject(space, "Emitter", position, scale);
        ParticleEmitter* emitter = object->AddComp<ParticleEmitter>();
        EmitterProperties& p = emitter->mProperties;
        p.mEmitRate = 0;
        p.mbUsePhysics = false;
        p.mbAnimateProperties = false;
        p.mLifeTimeRange = {100.0f, 100.0f};
        object->Initialize();
        object->GetComp<TransformComp>()->Update();

        auto* white = new Texture();
        const unsigned char texel[4] = {255, 255, 255, 255};
        glBindTexture(GL_TEXTURE_2D, white->mGLTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
        glBindTexture(GL_TEXTURE_2D, 0);
        white->mWidth = 1;
        white->mHeight = 1;
        TResource<Texture>* handle = GetResource<Texture>("particle-white.png");
        handle->SetData(white, true);
        emitter->mTexture = handle;
        return emitter;
    }
};

TEST_F(ParticleDrawTest, EachLiveParticleIsTheQuadWhereTheEmitterWasWhenItEmitted) {
    Space* space = AddSpace("Main", 10);
    AddCamera(space, ZEVec4(0, 0, 1, 1), true, ZEVec4(0, 0, 0, 1));
    ParticleEmitter* emitter = AddEmitter(space, ZEVec3(-80, 0, 1), ZEVec2(40, 40));
    emitter->mModColor = kRed;
    TransformComp* transform = emitter->mOwner->GetComp<TransformComp>();
    ASSERT_EQ(emitter->Emit(1), 1);
    transform->mLocal.mPosition = ZEVec3(60, 20, 1);
    transform->mLocal.mScale = ZEVec2(20, 20);
    ASSERT_EQ(emitter->Emit(1), 1);
    transform->mLocal.mPosition = ZEVec3(0, -80, 1);
    Frame();

    struct Probe {
        int x, y;
        Rgba expected;
        const char* what;
    };
    // One pixel a unit, the window's centre at the origin.
    const Probe probes[] = {
        {80, 120, {255, 0, 0, 255}, "first particle's centre"},
        {80 + 18, 120 - 18, {255, 0, 0, 255}, "inside its 40-unit quad"},
        {80 + 22, 120, {0, 0, 0, 255}, "outside it"},
        {220, 140, {255, 0, 0, 255}, "second particle, emitted after the move"},
        {220 + 12, 140, {0, 0, 0, 255}, "outside its 20-unit quad"},
        {160, 40, {0, 0, 0, 255}, "nothing follows the emitter's last move"},
    };
    for (const Probe& p : probes)
        EXPECT_TRUE(Near(WindowColor(p.x, p.y), p.expected)) << p.what << ": " << Show(WindowColor(p.x, p.y));
}

// Each enabled camera of the space updates the emitter once, the one whose viewport has no area
// included: the second update ages what the first emitted and emits again. That camera adds no pixel.
TEST_F(ParticleDrawTest, EmitterSeenByTwoCamerasIsUpdatedTwiceAFrameEvenThroughAnEmptyViewport) {
    Space* space = AddSpace("Main", 10);
    AddCamera(space, ZEVec4(0, 0, 1, 1), true, ZEVec4(0, 0, 0, 1));
    AddCamera(space, ZEVec4(0, 0, 0, 0), true, kGreen);
    ParticleEmitter* emitter = AddEmitter(space, ZEVec3(0, 0, 1), ZEVec2(40, 40));
    emitter->mProperties.mEmitRate = 1;
    emitter->mModColor = kRed;
    const float dt = static_cast<float>(GetSingleton<FRC>()->mFrameTime);
    ASSERT_GT(dt, 0.0f);

    Frame();
    ASSERT_EQ(emitter->mActiveList.size(), 2u);
    EXPECT_FLOAT_EQ(emitter->mActiveList.front()->mAge, dt);
    EXPECT_FLOAT_EQ(emitter->mActiveList.back()->mAge, 0.0f);
    Frame();
    ASSERT_EQ(emitter->mActiveList.size(), 4u);
    EXPECT_FLOAT_EQ(emitter->mActiveList.front()->mAge, 3 * dt);

    EXPECT_TRUE(Near(WindowColor(kWidth / 2, kHeight / 2), {255, 0, 0, 255})) << Show(WindowColor(kWidth / 2, kHeight / 2));
    EXPECT_TRUE(Near(WindowColor(5, 5), {0, 0, 0, 255})) << "the empty viewport clears nothing: "
                                                          << Show(WindowColor(5, 5));
}

// With its blur edge set the emitter draws each particle as the renderable draws itself: first
// the outline, larger, in the outline colour, then the particle over it; both where the particle
// is, not where the emitter has moved since.
TEST_F(ParticleDrawTest, BlurEdgeEmitterOutlinesEveryParticleWhereItIs) {
    Space* space = AddSpace("Main", 10);
    AddCamera(space, ZEVec4(0, 0, 1, 1), true, ZEVec4(0, 0, 0, 1));
    ParticleEmitter* emitter = AddEmitter(space, ZEVec3(-80, 0, 1), ZEVec2(40, 40));
    emitter->mModColor = kRed;
    emitter->mOutlineColor = kGreen;
    emitter->mBlurEdge = true;
    // Outline scale 1.05 + 0.45 = 1.5: 60 units around a 40-unit particle.
    emitter->mBlurExtraSize = 0.45f;
    ASSERT_EQ(emitter->Emit(1), 1);
    emitter->mOwner->GetComp<TransformComp>()->mLocal.mPosition = ZEVec3(60, 0, 1);
    emitter->mOwner->GetComp<TransformComp>()->Update();
    Frame();

    struct Probe {
        int x, y;
        bool red, green;
        const char* what;
    };
    // One pixel a unit, the window's centre at the origin: the particle's centre is (80, 120).
    const Probe probes[] = {
        {80, 120, true, false, "the particle over its outline"},
        {80 + 25, 120, false, true, "the outline's rim, right"},
        {80 - 25, 120, false, true, "the outline's rim, left"},
        {80, 120 + 25, false, true, "the outline's rim, top"},
        {220, 120, false, false, "nothing where the emitter is now"},
    };
    for (const Probe& p : probes) {
        const Rgba c = WindowColor(p.x, p.y);
        EXPECT_EQ(c[0] > 200 && c[1] < 80, p.red) << p.what << ": " << Show(c);
        EXPECT_EQ(c[1] > 200 && c[0] < 80, p.green) << p.what << ": " << Show(c);
    }
}

} // namespace
} // namespace ZEL
