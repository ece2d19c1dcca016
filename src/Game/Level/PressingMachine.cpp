/*
 * Runs a press through a cycle of five states: Idle, Anticipation, Falling, On the ground, Going
 * up, then Idle again. The component looks up the body, transform and collider once and holds the
 * settings, and the states copy what they need from it on Enter. Timers end the waits, a floor
 * contact ends the fall, and height ends the rise. Switching the body on and off hands the press
 * from the states, which write its position directly, to the physics and back. The names passed to
 * Request must match the state names in the loaded machine.
 */
#include "Game/Level/PressingMachine.h"

#include "Engine/Audio/Emitter.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/JsonRead.h"
#include "Engine/Core/Space.h"
#include "Engine/Core/TransformComp.h"
#include "Engine/Math/MathUtils.h"
#include "Engine/Physics/Colliders.h"
#include "Engine/Physics/Collisions.h"
#include "Engine/Physics/Physics.h"
#include "Game/GameKit.h"
#include "Game/Level/Spikes.h"
#include "Game/Player/Player.h"

#include <algorithm>

namespace ZEL {
namespace {

const char* const kReader = "PressingMachine";

void Request(Logic::StateMachine* machine, const char* name) {
    if (machine)
        machine->ChangeState(name);
}

// The tile map's generated collider is named "Collider"; the search is case-sensitive.
bool IsFloorName(const std::string& name) {
    // Matches anywhere in the name: "floor_02" and "TileCollider" count as floor, "FLOOR" does
    // not.
    return name.find("floor") != std::string::npos || name.find("Floor") != std::string::npos ||
           name.find("Collider") != std::string::npos;
}

} // namespace

void PressingMachine::Start() {
    mBody = FindSibling<rigidbody>(this, "the press does not fall");
    // Stays off until the exit of Anticipation turns it on, so the press hangs still through its
    // first wait.
    if (mBody)
        mBody->SetEnabled(false);
    mTransform = FindSibling<TransformComp>(this, "the press neither shakes nor rises");
    if (mTransform)
        mStartPosition = ZEVec2(mTransform->mLocal.mPosition.x, mTransform->mLocal.mPosition.y);
    mCollider = FindSibling<ZELBoxCollider2D>(this, "the press touches nothing and never lands");
    if (mCollider)
        mCollider->mIsStatic = false;
    if (mBrain.empty())
        ReportComponent(this, "its \"Brain\" holds no state machine; the press never moves");
    else
        mBrain.front().Start();
    // Kept so that Shutdown unsubscribes under the same pointer that was used here.
    mListenedTo = mOwner;
    Dispatcher()->Subscribe(mListenedTo, this, &PressingMachine::OnCollisionEnter);
    mSpaceListenedTo = mOwner ? mOwner->mSpace : nullptr;
    Dispatcher()->Subscribe(mSpaceListenedTo, this, &PressingMachine::OnGetPlayer);
    SetupSound();
}

void PressingMachine::Shutdown() {
    Dispatcher()->Unsubscribe(mListenedTo, &PressingMachine::OnCollisionEnter);
    Dispatcher()->Unsubscribe(mSpaceListenedTo, &PressingMachine::OnGetPlayer);
    Dispatcher()->RemoveSender(this);
    RemoveFromSystem();
}

void PressingMachine::Update() {
    LogicComp::Update();
    float closest = 0.0f;
    const ZEVec3 at = mTransform ? mTransform->mLocal.mPosition : ZEVec3();
    for (const GameObject* player : mPlayers) {
        const TransformComp* transform = player ? player->GetComp<TransformComp>() : nullptr;
        // A null entry or a player without a transform does not count towards the closeness.
        if (!transform)
            continue;
        const float d = transform->mLocal.mPosition.Distance(at);
        // Falls in a straight line from 1 at the press to 0 at the radius. With radius 15, players
        // at distances 6 and 12 give 0.6 and 0.2, and the larger, 0.6, is kept.
        closest = std::max(closest, d < mHearingRadius ? 1.0f - d / mHearingRadius : 0.0f);
    }
    // With no player known this is 0, so the landing is then played at volume 0.
    mCloseness = closest;
}

void PressingMachine::OnCollisionEnter(collisionEnter* message) {
    // Falling is the one press state that overrides HandleMessage, so crushing and landing happen
    // only during the fall.
    if (!mBrain.empty() && mBrain.front().mCurrentState)
        mBrain.front().mCurrentState->HandleMessage(message);
}

void PressingMachine::OnGetPlayer(getPlayer* message) {
    // Appends without looking for duplicates; an object listed twice does not change the maximum
    // taken in Update.
    if (message)
        mPlayers.push_back(message->mPlayerObject);
}

void PressingMachine::SetupSound() {
    mEmitter = SetupLevelSound(mOwner, mSoundName, mSoundExtension);
}

// The call inside is qualified to reach the free function; a plain PlaySound would find this
// member again.
void PressingMachine::PlaySound(const std::string& name, float volume) {
    ::ZEL::PlaySound(mEmitter, name, volume);
}

void PressingMachine::FromJson(const json& value) {
    // Without the "Wait time" object both waits keep their present values.
    if (const json* wait = ReadObjectKey(value, "Wait time", kReader)) {
        ReadKey(*wait, "Up", mUpWait, kReader);
        ReadKey(*wait, "Down", mDownWait, kReader);
    }
    ReadKey(value, "Return velocity", mReturnVelocity, kReader);
    ReadKey(value, "Anticipation", mAnticipation, kReader);
    ReadKey(value, "Vibration", mVibration, kReader);
    ReadBrain(value);
}

void PressingMachine::ToJson(json& value) {
    value["Wait time"] = {{"Up", static_cast<double>(mUpWait)}, {"Down", static_cast<double>(mDownWait)}};
    value["Return velocity"] = static_cast<double>(mReturnVelocity);
    value["Anticipation"] = static_cast<double>(mAnticipation);
    value["Vibration"] = static_cast<double>(mVibration);
    WriteBrain(value);
}

// ---------------------------------------------------------------------------------------------
// States

void PressingMachine::State_Press_Idle::Enter() {
    if (PressingMachine* press = Press())
        mWait = press->mUpWait;
}

void PressingMachine::State_Press_Idle::Update() {
    if (mTimeInState > mWait)
        Request(mMachine, "Anticipation");
}

void PressingMachine::State_Press_Anticipation::Enter() {
    PressingMachine* press = Press();
    if (!press)
        return;
    mAnticipationTime = press->mAnticipation;
    mVibration = press->mVibration;
    mStartPosition = press->mStartPosition;
    mTransform = press->mTransform;
}

void PressingMachine::State_Press_Anticipation::Update() {
    if (mTransform) {
        // The engine's 15-bit sequence: each draw lies in 0 to 1, so the shake only goes up and right.
        const float r1 = static_cast<float>(Rand15()) / 32767.0f;
        const float r2 = static_cast<float>(Rand15()) / 32767.0f;
        // The offset is added to the stored start and not to the current position, so the shake
        // cannot drift. A draw of 16384 gives about 0.5, which with a vibration of 2 moves the
        // press one unit.
        mTransform->mLocal.mPosition.x = mStartPosition.x + r1 * mVibration;
        mTransform->mLocal.mPosition.y = mStartPosition.y + r2 * mVibration;
    }
    if (mTimeInState > mAnticipationTime)
        Request(mMachine, "Falling");
}

void PressingMachine::State_Press_Anticipation::Exit() {
    // Removes the last shake offset, so every fall begins at the same x and y. The start holds no
    // depth, so z is set to 0.
    if (mTransform)
        mTransform->mLocal.mPosition = ZEVec3(mStartPosition.x, mStartPosition.y, 0.0f);
    PressingMachine* press = Press();
    if (!press)
        return;
    if (press->mBody) {
        // Cleared before the body is enabled; otherwise speed left from the previous fall would
        // carry into this one.
        press->mBody->mForce = ZEVec2(0.0f, 0.0f);
        press->mBody->mVelocity = ZEVec2(0.0f, 0.0f);
        press->mBody->SetEnabled(true);
    }
    // Landing made the collider static and it stayed so through the rise and the wait; it has to
    // be movable again for the fall.
    if (press->mCollider)
        press->mCollider->mIsStatic = false;
}

void PressingMachine::State_Press_Falling::HandleMessage(ZELMessage* message) {
    auto* contact = dynamic_cast<collisionEnter*>(message);
    GameObject* other = contact ? contact->otherObject : nullptr;
    if (!other)
        return;
    // A player does not end the fall: the state stays the same, and only a floor contact moves the
    // machine on.
    if (other->mTag == "Player") {
        spikesTouched crushed;
        crushed.mPlayer = other;
        Dispatcher()->SendMessage(other, &crushed);
    } else if (IsFloorName(other->mName)) {
        Request(mMachine, "On the ground");
    }
}

void PressingMachine::State_Press_OnTheGound::Enter() {
    PressingMachine* press = Press();
    if (!press)
        return;
    mWait = press->mDownWait;
    // Stops the physics from moving the press while it rests and while Going up writes its height.
    if (press->mBody)
        press->mBody->SetEnabled(false);
    if (press->mCollider)
        press->mCollider->mIsStatic = true;
    press->PlaySound(press->mSoundName, press->mCloseness);
}

void PressingMachine::State_Press_OnTheGound::Update() {
    if (mTimeInState > mWait)
        Request(mMachine, "Going up");
}

void PressingMachine::State_Press_GoingUp::Enter() {
    PressingMachine* press = Press();
    if (!press)
        return;
    mReturnVelocity = press->mReturnVelocity;
    mStartPosition = press->mStartPosition;
    mTransform = press->mTransform;
}

void PressingMachine::State_Press_GoingUp::Update() {
    if (!mTransform)
        return;
    mTransform->mLocal.mPosition.y += mReturnVelocity;
    // The last step may overshoot: from 2 towards a start of 5 at 0.4 a frame, the eighth frame
    // reaches 5.2. That height stays through Idle until Anticipation writes the position from the
    // start again. The return velocity must be positive for the rise to end.
    if (mTransform->mLocal.mPosition.y >= mStartPosition.y)
        Request(mMachine, "Idle");
}

} // namespace ZEL
