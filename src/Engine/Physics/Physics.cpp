/*
 * Steps bodies through their motion: Update turns gravity and force into velocity, then velocity
 * into a change of the transform's position. Start looks that transform up, so it has to run
 * before the first step that is to move anything. AddToSystem, RemoveFromSystem and the destructor
 * keep the shared list Physics::mBodies, whose raw pointers own nothing.
 */
#include "Engine/Physics/Physics.h"

#include "Engine/Core/FRC.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/JsonRead.h"
#include "Engine/Core/Singleton.h"
#include "Engine/Core/TransformComp.h"
#include "Engine/Physics/Collisions.h"

#include <algorithm>

namespace ZEL {

namespace {

// Gravity steps by this, whatever the frame lasted; game code is tuned to it.
constexpr float kGravityStep = 0.016f;

} // namespace

rigidbody::~rigidbody() {
    auto& bodies = GetSingleton<Physics>()->mBodies;
    bodies.erase(std::remove(bodies.begin(), bodies.end(), this), bodies.end());
    GetSingleton<Collisions>()->ForgetBody(this);
}

void rigidbody::AddToSystem() {
    GetSingleton<Physics>()->mBodies.push_back(this);
}

void rigidbody::RemoveFromSystem() {
    auto& bodies = GetSingleton<Physics>()->mBodies;
    auto it = std::find(bodies.begin(), bodies.end(), this);
    if (it != bodies.end())
        bodies.erase(it);
}

void rigidbody::Start() {
    mTransform = mOwner ? mOwner->GetComp<TransformComp>() : nullptr;
}

void rigidbody::Update() {
    if (!mDynamic)
        return;
    // Gravity (0, -10) with inverse mass 0.5 adds -0.08 to the vertical velocity per step, at any
    // frame rate.
    if (mInvMass != 0.0f)
        mVelocity += mGravity * kGravityStep * mInvMass;
    const float dt = static_cast<float>(GetSingleton<FRC>()->mFrameTime);
    // Leaving here keeps mForce, so forces go on adding up until a step completes.
    if (mInvMass == 0.0f || !mTransform)
        return;
    mVelocity += mForce * dt * mInvMass;
    mVelocity *= 1.0f - mDrag;
    const ZEVec3 d(mVelocity * dt, 0.0f);
    if (mLocalSpace) {
        mTransform->mLocal.mPosition += d;
    } else {
        const ZEVec3 world = mTransform->mWorld.mPosition + d;
        if (mTransform->mParentTransform)
            mTransform->mLocal.mPosition = mTransform->mParentTransform->mWorld.InvMultVec(world);
        else
            mTransform->mLocal.mPosition = world;
        // Written at once, so readers of mWorld such as the shape tests see the move.
        mTransform->mWorld.mPosition = world;
    }
    mForce = ZEVec2(0.0f, 0.0f);
}

void rigidbody::FromJson(const json& value) {
    const char* owner = "rigidbody";
    // A part that is missing keeps the value it had, in both copies.
    ReadKey(value, "Gravity", mGravity, owner);
    mInitialGravity = mGravity;
    ReadKey(value, "Inverse Mass", mInvMass, owner);
    ReadKey(value, "Drag", mDrag, owner);
    ReadKey(value, "Dynamic", mDynamic, owner);
}

void rigidbody::ToJson(json& value) {
    // Qualified, because inside the class the plain name finds this member instead of the free
    // function.
    value["Gravity"] = ZEL::ToJson(mGravity);
    value["Inverse Mass"] = static_cast<double>(mInvMass);
    value["Drag"] = static_cast<double>(mDrag);
    value["Dynamic"] = mDynamic;
}

} // namespace ZEL
