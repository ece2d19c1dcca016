/*
 * Runs a cycle of Idle, Breaking and Broken, set off by a contact and then driven by the time
 * spent in each state. The component holds the collider, skeleton and emitter found in Start, and
 * the states reach them through Platform(). The state machine comes from the "Brain" data, so its
 * state names must be the ones passed to ChangeState here.
 */
#include "Game/Level/BreakablePlatform.h"

#include "Engine/Animation/SkeletonAnimComp.h"
#include "Engine/Audio/Emitter.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/JsonRead.h"
#include "Engine/Physics/Colliders.h"
#include "Engine/Physics/Collisions.h"
#include "Game/GameKit.h"

namespace ZEL {
namespace {

const char* const kReader = "BreakablePlatform";

void SetTimeScale(SkeletonAnimComp* animation, float scale) {
    if (animation)
        animation->time_scale = scale;
}

} // namespace

void BreakablePlatform::Start() {
    mCollider = FindSibling<ZELBoxCollider2D>(this, "it never gives way");
    mAnimation = FindSibling<SkeletonAnimComp>(this, "it breaks without showing it");
    StartAnimation(mAnimation, "animation", false);
    // A life of zero or less would divide by nothing: the animation then stands still, and the
    // platform breaks at the first step of "Breaking".
    mAnimationSpeed = mTotalLife > 0.0f ? TrackZeroDuration(mAnimation) / mTotalLife - 0.01f : 0.0f;
    if (mBrain.empty())
        ReportComponent(this, "its \"Brain\" holds no state machine; it never breaks");
    else
        mBrain.front().Start();
    mListenedTo = mOwner;
    Dispatcher()->Subscribe(mListenedTo, this, &BreakablePlatform::OnCollisionEnter);
    SetupSound();
}

void BreakablePlatform::Shutdown() {
    Dispatcher()->Unsubscribe(mListenedTo, &BreakablePlatform::OnCollisionEnter);
    Dispatcher()->RemoveSender(this);
    RemoveFromSystem();
}

void BreakablePlatform::OnCollisionEnter(collisionEnter* message) {
    // The camera zones overlap platforms without standing on them.
    if (message && message->otherObject && message->otherObject->mName == "CameraTrigger")
        return;
    // Of the three states only Idle overrides HandleMessage to ask for a change, so contacts
    // during Breaking or Broken do not restart the cycle.
    if (!mBrain.empty() && mBrain.front().mCurrentState)
        mBrain.front().mCurrentState->HandleMessage(message);
}

void BreakablePlatform::SetupSound() {
    mEmitter = SetupLevelSound(mOwner, mSoundName, mSoundExtension);
}

void BreakablePlatform::PlaySound(const std::string& name) {
    ::ZEL::PlaySound(mEmitter, name, 2.0f);
}

void BreakablePlatform::FromJson(const json& value) {
    // Start derives the animation speed from this value, so a later change to the life does not
    // alter the speed.
    ReadKey(value, "Total Life", mTotalLife, kReader);
    ReadKey(value, "Respawn Cooldown", mRespawnCoolDown, kReader);
    ReadBrain(value);
}

void BreakablePlatform::ToJson(json& value) {
    value["Total Life"] = static_cast<double>(mTotalLife);
    value["Respawn Cooldown"] = static_cast<double>(mRespawnCoolDown);
    WriteBrain(value);
}

void BreakablePlatform::State_IdleBPlatform::Enter() {
    BreakablePlatform* platform = Platform();
    SkeletonAnimComp* animation = platform ? platform->mAnimation : nullptr;
    if (animation && animation->animation_state)
        if (spine::TrackEntry* track = animation->animation_state->getCurrent(0))
            track->setTrackTime(0.0f);
    SetTimeScale(animation, 0.0f);
}

void BreakablePlatform::State_IdleBPlatform::HandleMessage(ZELMessage*) {
    if (mMachine)
        mMachine->ChangeState("Breaking");
}

void BreakablePlatform::State_Breaking::Enter() {
    BreakablePlatform* platform = Platform();
    if (!platform)
        return;
    SetTimeScale(platform->mAnimation, platform->mAnimationSpeed);
    platform->PlaySound(platform->mSoundName);
}

void BreakablePlatform::State_Breaking::Update() {
    BreakablePlatform* platform = Platform();
    // The comparison is strict: a life of 4 s still holds at exactly 4 and breaks at the first
    // update past it.
    if (platform && mMachine && mTimeInState > platform->mTotalLife)
        mMachine->ChangeState("Broken");
}

void BreakablePlatform::State_Broken::Enter() {
    BreakablePlatform* platform = Platform();
    if (!platform)
        return;
    SetTimeScale(platform->mAnimation, 0.0f);
    if (platform->mCollider)
        platform->mCollider->SetEnabled(false);
}

void BreakablePlatform::State_Broken::Update() {
    BreakablePlatform* platform = Platform();
    if (!platform || !mMachine || mTimeInState < platform->mRespawnCoolDown)
        return;
    // The collider has to be on again before Idle, which waits for a contact to start the next
    // cycle.
    if (platform->mCollider)
        platform->mCollider->SetEnabled(true);
    mMachine->ChangeState("Idle");
}

} // namespace ZEL
