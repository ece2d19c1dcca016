#pragma once
// A renderable that draws its quad once per live particle of a fixed pool of 500. Particles
// start at the emitter's own transform and then live on their own: they age, move and grow
// between values drawn at birth, and go back to the pool when their lifetime is over.
#include "Engine/Graphics/Components/Renderable.h"
#include "Engine/Math/Transform.h"
#include "Engine/Math/Vector.h"

#include <cstdint>
#include <list>
#include <vector>

namespace ZEL {

// A value drawn at birth and one at death, each uniformly between its bounds.
template <class T>
struct EmitterRange {
    struct Bounds {
        T mMin;
        T mMax;
    };
    Bounds mStart;
    Bounds mEnd;
};

struct EmitterProperties {
    // No emission while more particles than this are active; a negative limit is none.
    int32_t mMaxActiveCount = 100;
    // Particles a frame; -1 fills up to the limit.
    int32_t mEmitRate = 1;
    bool mbUsePhysics = true;
    bool mbAnimateProperties = true;
    bool mbAnimatePhxProperties = true;
    bool mbLockedRotation = true;
    // Lifetime in seconds, drawn between mStart and mEnd.
    struct {
        float mStart = 0.0f;
        float mEnd = 5.0f;
    } mLifeTimeRange;
    // Kept and written back; drawing uses the renderable's modulation colour.
    ZEVec4 mColor = ZEVec4(0.0f, 0.0f, 0.0f, 1.0f);
    // Units per second.
    EmitterRange<ZEVec2> mVelRange{{ZEVec2(0.98f, 0.98f), ZEVec2(0.98f, 0.98f)}, {ZEVec2(0.98f, 0.98f), ZEVec2(1.0f, 1.0f)}};
    // Kept and written back; no particle turns by it.
    EmitterRange<float> mAngVelRange{{0.98f, 0.98f}, {0.0f, 0.0f}};
    // A factor on the velocity.
    EmitterRange<float> mDragRange{{0.0f, 0.0f}, {0.98f, 0.98f}};
    // Kept and written back; no particle uses it.
    EmitterRange<float> mAngDragRange{{0.98f, 0.98f}, {0.98f, 0.98f}};
    EmitterRange<ZEVec2> mScaleRange{{ZEVec2(0.0f, 0.0f), ZEVec2(0.0f, 0.0f)}, {ZEVec2(1.1f, 1.1f), ZEVec2(1.1f, 1.1f)}};
    // Radians.
    EmitterRange<float> mRotRange{{0.0f, 0.0f}, {0.0f, 0.0f}};
    // Kept and written back; particles are drawn with the renderable's texture. SetDefaults
    // gives "Default.png".
    TResource<Texture>* mParticleTexture = nullptr;
};

struct Particle {
    float mLifeTime = 0.0f;
    float mAge = 0.0f;
    ZEVec2 mVelStart = ZEVec2(0.0f, 0.0f);
    ZEVec2 mVelEnd = ZEVec2(0.0f, 0.0f);
    ZEVec2 mScaleStart = ZEVec2(0.0f, 0.0f);
    ZEVec2 mScaleEnd = ZEVec2(0.0f, 0.0f);
    float mDragStart = 0.0f;
    float mDragEnd = 0.0f;
    float mRotStart = 0.0f;
    float mRotEnd = 0.0f;
    ZEVec2 mVelocity = ZEVec2(0.0f, 0.0f);
    float mDrag = 0.0f;
    // Where the particle is drawn.
    Transform mTransform;
};

class ParticleEmitter : public Renderable {
public:
    ZEL_TYPE(ParticleEmitter, Renderable)
    static constexpr size_t kPoolSize = 500;

    // The renderable defaults, the default settings and a pool whose particles are all free.
    ParticleEmitter();
    ParticleEmitter(const ParticleEmitter&) = delete;
    ParticleEmitter& operator=(const ParticleEmitter&) = delete;

    // Ages and moves the live particles by the frame time, frees the dead, then emits.
    void Update() override;
    void FromJson(const json& value) override;
    void ToJson(json& value) override;
    // Per live particle, in emission order: one bind, then the renderable's draw at the
    // particle's transform (with the blur edge its outline pass first).
    void Render() override;
    // Binds the model, texture and tint, but neither the program nor "mtxModel".
    void Bind(bool bind) override;

    // Emits up to n particles at the emitter's own transform; returns how many came out of the pool.
    int Emit(int n);

    void ReadProperties(EmitterProperties& properties, const json& value);
    void WriteProperties(const EmitterProperties& properties, json& value) const;
    // The values the fields above start with, and "Default.png" as the particle texture.
    void SetDefaults(EmitterProperties& properties);
    void SpawnParticle(Particle& particle, const EmitterProperties& properties);
    // True when the particle has outlived its lifetime.
    bool UpdateParticle(Particle& particle, float dt, const EmitterProperties& properties);
    void ResetPool();

    // Allocated once; the lists point into it.
    std::vector<Particle> mPool;
    // Emission takes from the front, deaths join the back.
    std::list<Particle*> mFreeList;
    // Emission order.
    std::list<Particle*> mActiveList;
    // The target count when both the rate and the limit are -1.
    uint32_t mParticleCount = 0;
    EmitterProperties mProperties;
};

} // namespace ZEL
