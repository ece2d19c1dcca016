/*
 * Runs a water current that pushes players and, unless its force is constant, rises and falls in a
 * cycle. Start derives the push and the full size once; Update then moves the box between full
 * height and low limit, while OnCollisionEnter applies the push on its own. The phase lives in two
 * flags, mWaitingUp and mMoving, that only Update changes. The four states never steer the box:
 * they read mMoving and the box height to choose the animation and its track time. Update steps
 * the machine before the box, so a state sees the flags as the previous frame left them.
 */
#include "Game/Level/ForceField.h"

#include "Engine/Animation/SkeletonAnimComp.h"
#include "Engine/Core/FRC.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/JsonRead.h"
#include "Engine/Core/Singleton.h"
#include "Engine/Core/TransformComp.h"
#include "Engine/Physics/Colliders.h"
#include "Engine/Physics/Collisions.h"
#include "Engine/Physics/Physics.h"
#include "Game/GameKit.h"
#include "Game/Player/Player.h"

#include <cmath>

namespace ZEL {
namespace {

const char* const kReader = "ForceField";
const char* const kStayingUp = "spine_animations_watercurrent_stayingup";
const char* const kGoingDown = "spine_animations_watercurrent_goingdown";
const char* const kIdle = "spine_animations_watercurrent_idle";
const char* const kGoingUp = "spine_animations_watercurrent_goingup";
constexpr size_t kStates = 4;

} // namespace

ForceField::ForceField() {
    if (mBrain.empty())
        mBrain.emplace_back().SetOwner(this);
}

void ForceField::Initialize() {
    Logic::StateMachine& machine = mBrain.front();
    // A machine that already holds four states is kept, so a second call adds no duplicates. With
    // another number the old states are deleted here and the machine's state pointers are cleared
    // with them, since they would otherwise point at freed states.
    if (machine.mStates.size() != kStates) {
        for (Logic::State* state : machine.mStates)
            delete state;
        machine.mStates.clear();
        machine.mCurrentState = machine.mNextState = machine.mPreviousState = machine.mInitState = nullptr;
        machine.AddState(new State_Idle(), "Idle");
        machine.AddState(new State_StayingUp(), "StayingUp");
        machine.AddState(new State_GoingUp(), "Up");
        machine.AddState(new State_GoingDown(), "Down");
    }
    machine.SetInitState("StayingUp");
    AddToSystem();
}

void ForceField::Start() {
    // Keeps the sender that was subscribed to, so Shutdown unsubscribes from that same object.
    mListenedTo = mOwner;
    Dispatcher()->Subscribe(mListenedTo, this, &ForceField::OnCollisionEnter);
    mTransform = FindSibling<TransformComp>(this, "it pushes by its default push and does not turn it");
    if (mTransform) {
        mTransformScale = &mTransform->mLocal.mScale;
        // The quarter turn makes the object's local up the direction of the current: rotation 0
        // gives cosine 0 and sine 1, so the push is (0, mPushForce).
        mAngle = mTransform->mLocal.mRotation + 1.5707964f;
        mCos = std::cos(mAngle);
        mSin = std::sin(mAngle);
    }
    mBoxCollider = FindSibling<ZELBoxCollider2D>(this, "it neither rises nor falls");
    if (mBoxCollider)
        mBoxSize = &mBoxCollider->mSize;
    // The push is worked out only here, so turning the object or changing mPushForce later does
    // not alter it. Without a transform, mPush and mFullSize keep their defaults, even when there
    // is a box.
    if (mTransform) {
        mPush = ZEVec2(mCos * mPushForce, mSin * mPushForce);
        if (mBoxSize)
            mFullSize = *mBoxSize;
    }
    // The skeleton has to be known before the machine starts, because the states reach it through
    // this component. Without one the current still pushes, rises and falls, but its states do
    // nothing.
    mSkeletonAnim = mOwner ? mOwner->GetComp<SkeletonAnimComp>() : nullptr;
    StartAnimation(mSkeletonAnim, kStayingUp, false);
    mBrain.front().Start();
}

void ForceField::Shutdown() {
    Dispatcher()->Unsubscribe(mListenedTo, &ForceField::OnCollisionEnter);
    Dispatcher()->RemoveSender(this);
    RemoveFromSystem();
}

void ForceField::OnCollisionEnter(collisionEnter* message) {
    GameObject* other = message ? message->otherObject : nullptr;
    // Only objects with a Player component are pushed, and of those only the ones with a
    // rigidbody. The kick scales with the inverse mass: a push of 100 up and an inverse mass of
    // 0.5 add 100 * 0.016 * 0.5 = 0.8 to the upward velocity.
    if (!other || !other->GetComp<Player>())
        return;
    // A fixed 0.016, not the frame time: one kick per contact and frame.
    if (auto* body = other->GetComp<rigidbody>())
        body->mVelocity += mPush * 0.016f * body->mInvMass;
}

bool ForceField::HasShrunkBelowLimit() const {
    if (!mBoxSize)
        return false;
    // With WithMaxMin, mMinScale is an offset from the full height and not a height: full height 7
    // and mMinScale -5 put the limit at 2. Otherwise the box shrinks until almost nothing is left.
    return mBoxSize->Get().y < (mWithMaxMin ? mMinScale + mFullSize.y : 1e-5f);
}

float ForceField::HeightShare() const {
    // The full height is a divisor below, so 0 has to be caught first.
    if (!mBoxSize || mFullSize.y == 0.0f)
        return 0.0f;
    return mBoxSize->Get().y / mFullSize.y;
}

void ForceField::Update() {
    LogicComp::Update();
    // A constant current keeps its box as it is, but its machine has already been stepped above.
    if (mConstantForce)
        return;

    // Runs once, on the first Update of a current that is not constant. A box with a zero side
    // takes the transform's scale as its size instead. The full height becomes the mean of the box
    // height and MaxScale, and mMinScale takes the opposite shift, so the low limit stays at the
    // original height plus MinScale. Height 4, MaxScale 10 and MinScale -2 give shift -3, full
    // height 7, mMinScale -5 and limit 2.
    if (mSetupPending && mWithMaxMin && mBoxSize) {
        const ZEVec2 size = *mBoxSize;
        const ZEVec2 v = size.x != 0.0f && size.y != 0.0f ? size : mTransformScale ? *mTransformScale : size;
        const float h = v.y;
        const float shift = h * 0.5f - mMaxScale * 0.5f;
        *mBoxSize = ZEVec2(v.x, h - shift);
        mFullSize = *mBoxSize;
        mMinScale += shift;
        mSetupPending = false;
    }

    FRC* frc = GetSingleton<FRC>();
    mFrameCount += 1.0f;
    // The waits count frames, turned from seconds at the frame rate of the moment.
    if (mWaitingUp && static_cast<double>(mFrameCount) >= static_cast<double>(mUpTime) * frc->mFrameRate) {
        // The sign of the fade speed carries the phase, negative for shrinking. Taking the
        // absolute value first makes the sign found in the scene file irrelevant. An UpTime of 5
        // at 60 frames a second ends this wait at 300 counted frames.
        mFadeVelocity.y = -std::fabs(mFadeVelocity.y);
        mWaitingUp = false;
        mMoving = true;
        mFrameCount = 0.0f;
    }

    if (mMoving && mBoxSize) {
        const float speed = mFadeVelocity.y;
        const double dt = frc->mFrameTime;
        *mBoxSize += mFadeVelocity * static_cast<float>(dt);
        // Half the change along the current keeps the base where it is.
        const double along = static_cast<double>(speed) * dt * 0.5;
        // The box grows and shrinks about its centre, so the centre has to follow. At speed -1 and
        // a frame of 0.02 seconds the height loses 0.02 and the offset goes back 0.01 along the
        // current.
        const ZEVec2 offset = mBoxCollider->mOffset;
        mBoxCollider->mOffset =
            ZEVec2(static_cast<float>(offset.x + along * mCos), static_cast<float>(offset.y + along * mSin));
        if (HasShrunkBelowLimit()) {
            mMoving = false;
            mFrameCount = 0.0f;
            if (speed == 0.0f && mTransformScale) {
                const float sx = mTransformScale->x;
                *mTransformScale = sx < 1e-5f ? ZEVec2(0.1f, sx) : ZEVec2(sx, sx);
            }
        }
        // The last growing step may overshoot, so the box is set back to exactly the full size,
        // and the wait at the top counts from 0.
        if (mBoxSize->Get().y > mFullSize.y) {
            mWaitingUp = true;
            mMoving = false;
            mFrameCount = 0.0f;
            *mBoxSize = mFullSize;
        }
    }

    // The wait at the low limit is the case where neither flag is set. The count is not cleared
    // here, but on reaching the top, before the next wait reads it.
    if (!mWaitingUp && !mMoving &&
        static_cast<double>(mFrameCount) >= static_cast<double>(mDownTime) * frc->mFrameRate) {
        mFadeVelocity.y = std::fabs(mFadeVelocity.y);
        mMoving = true;
    }
}

void ForceField::FromJson(const json& value) {
    // The first three keys are optional and are looked up only when present, so leaving them out
    // keeps the defaults.
    const bool object = value.is_object();
    if (object && value.contains("FadingOffset"))
        ReadKey(value, "FadingOffset", mFadeVelocity.y, kReader);
    if (object && value.contains("UpTime"))
        ReadKey(value, "UpTime", mUpTime, kReader);
    if (object && value.contains("DownTime"))
        ReadKey(value, "DownTime", mDownTime, kReader);
    ReadKey(value, "PushForce", mPushForce, kReader);
    ReadKey(value, "Constant_Force", mConstantForce, kReader);
    ReadKey(value, "WithMaxMin", mWithMaxMin, kReader);
    ReadKey(value, "Direction", mDirection, kReader);
    // WithMaxMin must have been read by now, because it decides whether the two limits are read at
    // all.
    if (mWithMaxMin) {
        ReadKey(value, "MaxScale", mMaxScale, kReader);
        ReadKey(value, "MinScale", mMinScale, kReader);
    }
}

void ForceField::ToJson(json& value) {
    value["FadingOffset"] = static_cast<double>(mFadeVelocity.y);
    value["PushForce"] = static_cast<double>(mPushForce);
    value["Constant_Force"] = mConstantForce;
    value["WithMaxMin"] = mWithMaxMin;
    value["Direction"] = mDirection;
    value["UpTime"] = static_cast<double>(mUpTime);
    value["DownTime"] = static_cast<double>(mDownTime);
    if (mWithMaxMin) {
        value["MaxScale"] = static_cast<double>(mMaxScale);
        value["MinScale"] = static_cast<double>(mMinScale);
    }
}

// ---------------------------------------------------------------------------------------------
// States

void ForceFieldState::EnterLook(const char* animation) {
    // An owner that is not a ForceField leaves mField null; Shown and Moving are then false and
    // the state does nothing.
    mField = dynamic_cast<ForceField*>(mOwner);
    if (Shown())
        StartAnimation(mField->mSkeletonAnim, animation, true);
}

void ForceFieldState::SetTrackTime(float time) const {
    SkeletonAnimComp* skeleton = mField ? mField->mSkeletonAnim : nullptr;
    // Both the animation state and an animation on track 0 are needed, so a skeleton that lacks
    // the wanted animation is left alone.
    if (!skeleton || !skeleton->animation_state)
        return;
    if (spine::TrackEntry* track = skeleton->animation_state->getCurrent(0); track && track->getAnimation())
        track->setTrackTime(time);
}

void ForceField::State_StayingUp::Enter() {
    EnterLook(kStayingUp);
}

void ForceField::State_StayingUp::Update() {
    if (Shown() && Moving() && mMachine)
        mMachine->ChangeState("Down");
}

void ForceField::State_GoingDown::Enter() {
    EnterLook(kGoingDown);
    mAnimDuration = Shown() ? TrackZeroDuration(mField->mSkeletonAnim) : -1.0f;
}

void ForceField::State_GoingDown::Update() {
    if (!Shown())
        return;
    if (mField->mBoxSize)
        SetTrackTime(1.0f - mField->HeightShare() * mAnimDuration);
    // mMoving drops once the box has passed the low limit, which ends this state.
    if (!Moving() && mMachine)
        mMachine->ChangeState("Idle");
}

void ForceField::State_Idle::Enter() {
    EnterLook(kIdle);
}

void ForceField::State_Idle::Update() {
    if (Shown() && Moving() && mMachine)
        mMachine->ChangeState("Up");
}

void ForceField::State_GoingUp::Enter() {
    EnterLook(kGoingUp);
    mAnimDuration = Shown() ? TrackZeroDuration(mField->mSkeletonAnim) : -1.0f;
}

void ForceField::State_GoingUp::Update() {
    if (!Shown())
        return;
    // The box height drives the animation, not time: at half the full height an animation of 2
    // seconds stands at second 1.
    if (mField->mBoxSize)
        SetTrackTime(mField->HeightShare() * mAnimDuration);
    if (!Moving() && mMachine)
        mMachine->ChangeState("StayingUp");
}

} // namespace ZEL
