/*
 * Runs a fixed pool of particles through birth, ageing and reuse, and draws the live ones. Two
 * lists of pointers into mPool split it into free and active particles; a particle changes state
 * by having its list node spliced across, so neither emission nor death allocates a node. Update
 * ages the active list first and then emits, so places freed in a frame can be filled in the same
 * frame. SpawnParticle draws start and end values from the settings, UpdateParticle blends between
 * them by age, and Render hands the resulting transform to the base class's DrawPasses.
 */
#include "Engine/Graphics/Components/ParticleEmitter.h"

#include "Engine/Core/FRC.h"
#include "Engine/Core/JsonRead.h"
#include "Engine/Core/TransformComp.h"
#include "Engine/Graphics/Model.h"
#include "Engine/Graphics/Shader.h"
#include "Engine/Graphics/Texture.h"
#include "Engine/Math/MathUtils.h"
#include "Engine/Resources/ResourceManager.h"

#include <GL/glew.h>

#include <algorithm>
#include <limits>
#include <string>

namespace ZEL {
namespace {

constexpr const char* kOwner = "ParticleEmitter";

float DrawFrom(const EmitterRange<float>::Bounds& bounds) {
    return RandFloat(bounds.mMin, bounds.mMax);
}

ZEVec2 DrawFrom(const EmitterRange<ZEVec2>::Bounds& bounds) {
    return ZEVec2::Random(bounds.mMin, bounds.mMax);
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

ZEVec2 Lerp(const ZEVec2& a, const ZEVec2& b, float t) {
    return ZEVec2(Lerp(a.x, b.x, t), Lerp(a.y, b.y, t));
}

json BoundToJson(float v) {
    return v;
}

json BoundToJson(const ZEVec2& v) {
    return ZEL::ToJson(v);
}

// {"start_val": {"min_val", "max_val"}, "end_val": {...}}; a missing part is reported and kept.
template <class T>
void ReadRange(const json& value, const char* key, EmitterRange<T>& range) {
    const json* object = ReadObjectKey(value, key, kOwner);
    if (!object)
        return;
    auto readBounds = [](const json& parent, const char* name, typename EmitterRange<T>::Bounds& bounds) {
        if (const json* b = ReadObjectKey(parent, name, kOwner)) {
            ReadKey(*b, "min_val", bounds.mMin, kOwner);
            ReadKey(*b, "max_val", bounds.mMax, kOwner);
        }
    };
    readBounds(*object, "start_val", range.mStart);
    readBounds(*object, "end_val", range.mEnd);
}

template <class T>
json RangeToJson(const EmitterRange<T>& range) {
    return {{"start_val", {{"min_val", BoundToJson(range.mStart.mMin)}, {"max_val", BoundToJson(range.mStart.mMax)}}},
            {"end_val", {{"min_val", BoundToJson(range.mEnd.mMin)}, {"max_val", BoundToJson(range.mEnd.mMax)}}}};
}

} // namespace

ParticleEmitter::ParticleEmitter() {
    SetDefaults(mProperties);
    ResetPool();
}

void ParticleEmitter::SetDefaults(EmitterProperties& properties) {
    properties = EmitterProperties();
    properties.mParticleTexture = GetResource<Texture>("Default.png");
}

// Makes every particle free, live ones included. The lists hold addresses of mPool's elements, so
// mPool must not reallocate later without both lists being rebuilt as here.
void ParticleEmitter::ResetPool() {
    mPool.assign(kPoolSize, Particle());
    mFreeList.clear();
    for (Particle& particle : mPool)
        mFreeList.push_back(&particle);
    mActiveList.clear();
}

// Fills in the values fixed at birth and sets the age to 0. It leaves mTransform alone; Emit sets
// that right after.
void ParticleEmitter::SpawnParticle(Particle& particle, const EmitterProperties& properties) {
    // The order of the draws is the order the random sequence is consumed in.
    particle.mLifeTime = RandFloat(properties.mLifeTimeRange.mStart, properties.mLifeTimeRange.mEnd);
    particle.mScaleStart = DrawFrom(properties.mScaleRange.mStart);
    particle.mScaleEnd = DrawFrom(properties.mScaleRange.mEnd);
    particle.mRotStart = DrawFrom(properties.mRotRange.mStart);
    particle.mRotEnd = DrawFrom(properties.mRotRange.mEnd);
    particle.mVelStart = DrawFrom(properties.mVelRange.mStart);
    particle.mVelEnd = DrawFrom(properties.mVelRange.mEnd);
    // These two results are thrown away, like the angular drag draws below, since Particle has no
    // field for them. The calls still take numbers from the random sequence, so dropping them
    // would change what later draws return.
    DrawFrom(properties.mAngVelRange.mStart);
    DrawFrom(properties.mAngVelRange.mEnd);
    particle.mDragStart = DrawFrom(properties.mDragRange.mStart);
    particle.mDragEnd = DrawFrom(properties.mDragRange.mEnd);
    DrawFrom(properties.mAngDragRange.mStart);
    DrawFrom(properties.mAngDragRange.mEnd);
    particle.mAge = 0.0f;
    particle.mVelocity = particle.mVelStart;
    particle.mDrag = particle.mDragStart;
}

// Stops at n or when the pool runs dry: asked for 5 with 3 free, it returns 3. An n of 0 or less
// emits nothing.
int ParticleEmitter::Emit(int n) {
    if (mFreeList.empty())
        return 0;
    int emitted = 0;
    while (emitted < n && !mFreeList.empty()) {
        Particle* particle = mFreeList.front();
        mActiveList.splice(mActiveList.end(), mFreeList, mFreeList.begin());
        SpawnParticle(*particle, mProperties);
        // A copy of the emitter's local transform, so moving the emitter later does not drag the
        // particle along.
        particle->mTransform = mTransform ? mTransform->mLocal : Transform();
        ++emitted;
    }
    return emitted;
}

bool ParticleEmitter::UpdateParticle(Particle& particle, float dt, const EmitterProperties& properties) {
    particle.mAge += dt;
    // The test is strict: a particle exactly at its lifetime still gets a step at t = 1 and is
    // freed once its age goes past it.
    if (particle.mAge > particle.mLifeTime)
        return true;
    // A lifetime of 0 seen with a frame time of 0 is at its end, not at 0 / 0.
    const float t = particle.mLifeTime > 0.0f ? particle.mAge / particle.mLifeTime : 1.0f;
    if (properties.mbUsePhysics) {
        if (properties.mbAnimatePhxProperties) {
            particle.mVelocity = Lerp(particle.mVelStart, particle.mVelEnd, t);
            particle.mDrag = Lerp(particle.mDragStart, particle.mDragEnd, t);
        }
        particle.mTransform.mPosition.x += particle.mVelocity.x * particle.mDrag * dt;
        particle.mTransform.mPosition.y += particle.mVelocity.y * particle.mDrag * dt;
    }
    if (properties.mbAnimateProperties) {
        // At age 0.5 of a 2 second lifetime t is 0.25, so a scale running from 0 to 1.1 stands at
        // 0.275.
        particle.mTransform.mScale = Lerp(particle.mScaleStart, particle.mScaleEnd, t);
        // Rotation is blended only with both physics and the lock off; otherwise the particle
        // keeps the rotation it copied from the emitter.
        if (!properties.mbUsePhysics && !properties.mbLockedRotation)
            particle.mTransform.mRotation = Lerp(particle.mRotStart, particle.mRotEnd, t);
    }
    return false;
}

void ParticleEmitter::Update() {
    const float dt = static_cast<float>(GetSingleton<FRC>()->mFrameTime);
    for (auto it = mActiveList.begin(); it != mActiveList.end();) {
        // Taken before the update because a dead particle's node moves to the end of mFreeList,
        // where the walk over mActiveList could not go on from it.
        auto next = std::next(it);
        if (UpdateParticle(**it, dt, mProperties))
            mFreeList.splice(mFreeList.end(), mActiveList, it);
        it = next;
    }

    const uint64_t active = mActiveList.size();
    // Unsigned on purpose: a negative limit widens to a huge one and never stops emission.
    if (active > static_cast<uint64_t>(static_cast<int64_t>(mProperties.mMaxActiveCount)))
        return;
    // The limit is tested before emission and does not trim a positive rate: with limit 100 and
    // rate 10, 95 active become 105 if the pool allows, and emission then pauses until 100 or
    // fewer are left.
    int64_t n = mProperties.mEmitRate;
    if (mProperties.mEmitRate == -1) {
        // A rate of -1 refills to a target: limit 100 with 97 active gives 3. When the limit is -1
        // as well, mParticleCount is the target.
        const int64_t limit = mProperties.mMaxActiveCount == -1 ? static_cast<int64_t>(mParticleCount)
                                                                : static_cast<int64_t>(mProperties.mMaxActiveCount);
        n = limit - static_cast<int64_t>(active);
    }
    // A target below the active count, or a negative rate other than -1, comes out as no emission.
    // The upper bound keeps a large unsigned mParticleCount within the int that Emit takes.
    n = std::clamp<int64_t>(n, 0, std::numeric_limits<int>::max());
    Emit(static_cast<int>(n));
}

// Binding does not choose the program; Render does that once before its loop, after checking model
// and program through UsableData.
void ParticleEmitter::Bind(bool bind) {
    Model* model = mModel ? mModel->mData : nullptr;
    ShaderProgram* program = mShaderProgram ? mShaderProgram->mData : nullptr;
    if (!model || !program)
        return;
    if (!bind) {
        UnbindMesh();
        glUseProgram(0);
        if (mTexture) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, 0);
        }
        return;
    }
    BindMesh(*model);
    if (!mTexture)
        return;
    const Texture* texture = mTexture->mData;
    if (texture && texture->mGLTexture != 0) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture->mGLTexture);
    }
    program->SetTexTransform(ZEMtx33::Identity());
    program->SetInt("ts_diffuse", 0);
    program->SetUniform("modulationColor", mModColor);
}

void ParticleEmitter::Render() {
    if (mActiveList.empty())
        return;
    Model* model = UsableData(mModel, kOwner);
    ShaderProgram* program = UsableData(mShaderProgram, kOwner);
    if (!model || !program)
        return;
    glUseProgram(program->mHandle);
    for (const Particle* particle : mActiveList) {
        Bind(true);
        const ZEMtx44 matrix = particle->mTransform.GetMatrix44();
        program->SetUniform("mtxModel", matrix);
        // The renderable's draw, outline pass included, at the particle rather than the emitter.
        DrawPasses(matrix, particle->mTransform.mPosition);
    }
}

// A missing key leaves its field as it was, so a partial document is laid over the current
// settings.
void ParticleEmitter::ReadProperties(EmitterProperties& properties, const json& value) {
    ReadKey(value, "mMaxActiveCount", properties.mMaxActiveCount, kOwner);
    ReadKey(value, "mEmitRate", properties.mEmitRate, kOwner);
    if (const json* life = ReadObjectKey(value, "mLifeTimeRange", kOwner)) {
        ReadKey(*life, "start", properties.mLifeTimeRange.mStart, kOwner);
        ReadKey(*life, "end", properties.mLifeTimeRange.mEnd, kOwner);
    }
    if (const json* color = ReadObjectKey(value, "color", kOwner)) {
        ReadKey(*color, "r", properties.mColor.x, kOwner);
        ReadKey(*color, "g", properties.mColor.y, kOwner);
        ReadKey(*color, "b", properties.mColor.z, kOwner);
        ReadKey(*color, "a", properties.mColor.w, kOwner);
    }
    ReadKey(value, "mbUsePhysics", properties.mbUsePhysics, kOwner);
    ReadKey(value, "mbAnimateProperties", properties.mbAnimateProperties, kOwner);
    ReadKey(value, "mbAnimatePhxProperties", properties.mbAnimatePhxProperties, kOwner);
    ReadKey(value, "mbLockedRotation", properties.mbLockedRotation, kOwner);
    ReadRange(value, "mVelRange", properties.mVelRange);
    ReadRange(value, "mScaleRange", properties.mScaleRange);
    ReadRange(value, "mAngVelRange", properties.mAngVelRange);
    ReadRange(value, "mDragRange", properties.mDragRange);
    ReadRange(value, "mAngDragRange", properties.mAngDragRange);
    ReadRange(value, "mRotRange", properties.mRotRange);
    std::string texture;
    if (ReadKey(value, "mParticleTexture", texture, kOwner))
        properties.mParticleTexture = GetResource<Texture>(texture.empty() ? "Default.png" : texture.c_str());
}

void ParticleEmitter::WriteProperties(const EmitterProperties& properties, json& value) const {
    value["mMaxActiveCount"] = properties.mMaxActiveCount;
    value["mEmitRate"] = properties.mEmitRate;
    value["mLifeTimeRange"] = {{"start", properties.mLifeTimeRange.mStart}, {"end", properties.mLifeTimeRange.mEnd}};
    const ZEVec4& c = properties.mColor;
    value["color"] = {{"r", c.x}, {"g", c.y}, {"b", c.z}, {"a", c.w}};
    value["mbUsePhysics"] = properties.mbUsePhysics;
    value["mbAnimateProperties"] = properties.mbAnimateProperties;
    value["mbAnimatePhxProperties"] = properties.mbAnimatePhxProperties;
    value["mbLockedRotation"] = properties.mbLockedRotation;
    value["mVelRange"] = RangeToJson(properties.mVelRange);
    value["mScaleRange"] = RangeToJson(properties.mScaleRange);
    value["mAngVelRange"] = RangeToJson(properties.mAngVelRange);
    value["mDragRange"] = RangeToJson(properties.mDragRange);
    value["mAngDragRange"] = RangeToJson(properties.mAngDragRange);
    value["mRotRange"] = RangeToJson(properties.mRotRange);
    // A null handle is written as an empty name, which ReadProperties turns into "Default.png".
    value["mParticleTexture"] = properties.mParticleTexture ? properties.mParticleTexture->mName : std::string();
}

// Reads the emitter's own keys; Renderable::FromJson is not called, so model, shader, texture and
// tint are left as they are. Live particles keep the values drawn at birth, while changed flags
// affect them from the next Update.
void ParticleEmitter::FromJson(const json& value) {
    ReadKey(value, "mParticleCount", mParticleCount, kOwner);
    ReadProperties(mProperties, value);
}

void ParticleEmitter::ToJson(json& value) {
    value["mParticleCount"] = mParticleCount;
    WriteProperties(mProperties, value);
}

} // namespace ZEL
