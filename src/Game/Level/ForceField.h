#pragma once
// The water current: the zone of its object's box collider pushes every player inside along the
// object's local up direction, once per contact and frame. Unless its force is constant it also
// rises and falls: the box shrinks to a low limit, waits, grows back to full height and waits,
// its base staying in place. Four states built in code play the matching animations.
#include "Engine/Logic/LogicComp.h"
#include "Engine/Math/Vector.h"
#include "Engine/Physics/Colliders.h"

#include <cstdint>

namespace ZEL {

class SkeletonAnimComp;
class TransformComp;
class ZELBoxCollider2D;
class collisionEnter;

class ForceField : public LogicComp {
public:
    ZEL_TYPE(ForceField, LogicComp)

    class State_Idle;
    class State_StayingUp;
    class State_GoingUp;
    class State_GoingDown;

    // Adds its one machine, which the states fill in Initialize.
    ForceField();

    // Builds the four states unless the machine holds four already, makes "StayingUp" the first
    // state and joins the logic system.
    void Initialize() override;
    // Listens for contacts, takes the push from the transform and the full size from the box (a
    // missing one is reported here), starts the first animation and the machine.
    void Start() override;
    void Shutdown() override;
    // Steps the machine, then the rising and falling.
    void Update() override;
    void FromJson(const json& value) override;
    void ToJson(json& value) override;

    // Pushes a player's body along the current.
    void OnCollisionEnter(collisionEnter* message);
    // Whether the box is lower than the low limit.
    bool HasShrunkBelowLimit() const;
    // The box height as a share of the full height; 0 without a box or with a full height of 0.
    float HeightShare() const;

    // The object's, each borrowed and possibly absent.
    SkeletonAnimComp* mSkeletonAnim = nullptr;
    bool mSetupPending = true;
    TransformComp* mTransform = nullptr;
    ZELBoxCollider2D* mBoxCollider = nullptr;
    // Into the transform's local scale and the box's size.
    ZEVec2* mTransformScale = nullptr;
    ZEVec2 mFullSize = ZEVec2(1.0f, 1.0f);
    // Radians: the local rotation plus a quarter turn.
    float mAngle = 0.0f;
    ShapeInput<ZEVec2>* mBoxSize = nullptr;
    float mPushForce = 1.0f;
    ZEVec2 mPush = ZEVec2(1.0f, 1.0f);
    // Read and written; the running current does not use it.
    int32_t mDirection = 0;
    // Frames counted in the current wait.
    float mFrameCount = 0.0f;
    // Seconds.
    float mUpTime = 5.0f;
    bool mWaitingUp = true;
    bool mMoving = false;
    // Units a second the height changes by: x 0, y "FadingOffset" with the phase's sign.
    ZEVec2 mFadeVelocity = ZEVec2(0.0f, 1.0f);
    bool mConstantForce = true;
    // Seconds.
    float mDownTime = 5.0f;
    bool mWithMaxMin = false;
    float mMaxScale = 10.0f;
    float mMinScale = -10.0f;
    float mCos = 0.0f;
    float mSin = 0.0f;

private:
    const void* mListenedTo = nullptr;
};

// What the four states share: the current that owns their machine, taken on Enter.
class ForceFieldState : public Logic::State {
public:
    ForceField* mField = nullptr;
    // The moving states' animation length; -1 without one.
    float mAnimDuration = 0.0f;

protected:
    // Takes the owner and starts the animation, looping, when the skeleton has it.
    void EnterLook(const char* animation);
    // Sets the track time of track 0 when it holds an animation.
    void SetTrackTime(float time) const;
    bool Moving() const { return mField && mField->mMoving; }
    // Only a current with a skeleton changes state.
    bool Shown() const { return mField && mField->mSkeletonAnim; }
};

// Full height: waits for the shrinking.
class ForceField::State_StayingUp : public ForceFieldState {
public:
    ZEL_TYPE(State_StayingUp, Logic::State)
    void Enter() override;
    void Update() override;
};

class ForceField::State_GoingDown : public ForceFieldState {
public:
    ZEL_TYPE(State_GoingDown, Logic::State)
    void Enter() override;
    void Update() override;
};

// At the low limit: waits for the growing. Its record is the player's "State_Idle".
class ForceField::State_Idle : public ForceFieldState {
public:
    ZEL_TYPE(State_Idle, Logic::State)
    void Enter() override;
    void Update() override;
};

class ForceField::State_GoingUp : public ForceFieldState {
public:
    ZEL_TYPE(State_GoingUp, Logic::State)
    void Enter() override;
    void Update() override;
};

} // namespace ZEL
