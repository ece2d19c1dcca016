#pragma once
// The rigid body, which moves its object's transform once per frame under its velocity, force,
// gravity and drag, and the physics system: the list of bodies that the frame loop steps.
#include "Engine/Core/Base.h"
#include "Engine/Core/Component.h"
#include "Engine/Math/Vector.h"

#include <vector>

namespace ZEL {

class TransformComp;

class rigidbody : public IComp {
public:
    ZEL_TYPE(rigidbody, IComp)
    // Takes the body off the physics list wherever it still stands (a body added twice is removed
    // once by its shutdown) and off the colliders that cached it, so no pass reaches it deleted.
    ~rigidbody() override;

    // Appends the body to the physics list; a second call lists it twice.
    void AddToSystem() override;
    // Removes the first entry of the body from the physics list.
    void RemoveFromSystem() override;
    void Start() override;
    // The step: gravity by a fixed 0.016 s, force, drag and movement by the frame time.
    void Update() override;
    // Reads "Gravity" {"x", "y"}, "Inverse Mass", "Drag" and "Dynamic".
    void FromJson(const json& value) override;
    void ToJson(json& value) override;

    // Kept for game code; the step neither reads nor writes these two.
    ZEVec2 mPrevPosition;
    ZEVec2 mDisplacement;
    // World units per second.
    ZEVec2 mVelocity;
    // Accumulated since the last complete step, which clears it.
    ZEVec2 mForce;
    // Scaled by the inverse mass like a force, over a fixed step of 0.016 s.
    ZEVec2 mGravity;
    // 0: the step does not move the body.
    float mInvMass = 0.0f;
    // Fraction of the velocity removed per step (not per second).
    float mDrag = 0.0f;
    // false: the step does nothing and impulses leave the velocity alone.
    bool mDynamic = true;
    // true: the step moves the local position, so a rider moves with its parent.
    bool mLocalSpace = false;
    TransformComp* mTransform = nullptr;
    // "Gravity" as read; game code restores mGravity from it.
    ZEVec2 mInitialGravity;
};

class Physics : public IBase {
public:
    ZEL_TYPE(Physics, IBase)

    // In registration order; the bodies belong to their game objects.
    std::vector<rigidbody*> mBodies;
};

} // namespace ZEL
