/*
 * Turns a player's contact with a button or key into an UnlockerActivated message under the
 * owner's space, then runs the unlocker's own effect. Start files the collision handler under the
 * owner object, and Shutdown takes it off through the same remembered pointer. A button's handler
 * sets the pressed time and flag, which its two states read on later updates to switch the look. A
 * key's handler has the key's object destroyed instead.
 */
#include "Game/Level/Unlocker.h"

#include "Engine/Animation/SkeletonAnimComp.h"
#include "Engine/Animation/SkeletonRenderable.h"
#include "Engine/Audio/Emitter.h"
#include "Engine/Core/FRC.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/JsonRead.h"
#include "Engine/Core/Space.h"
#include "Engine/Physics/Collisions.h"
#include "Game/GameKit.h"
#include "Game/Level/PersonalDoor.h"
#include "Game/Player/Player.h"

namespace ZEL {
namespace {

const char* const kButtonReader = "ZELButton";

// The pressed time falls by the frame time, computed in double.
void CountDown(float& seconds) {
    seconds = static_cast<float>(seconds - GetSingleton<FRC>()->mFrameTime);
}

// Null for a missing message, a missing other object or an object without a Player, so the
// handlers need a single test.
Player* PlayerOf(const collisionEnter* message) {
    return message && message->otherObject ? message->otherObject->GetComp<Player>() : nullptr;
}

} // namespace

// The message lives on this stack frame, so a receiver must copy whatever it needs later. Without
// an owner it goes out with an empty name and a null sender.
void ZELUnlocker::Announce(Player* toucher, bool isButton, float timeOn) {
    UnlockerActivated activated;
    activated.mUnlockerName = mOwner ? mOwner->mName : std::string();
    activated.mIsButton = isButton;
    activated.mTimeOn = timeOn;
    activated.mPlayer = toucher;
    Dispatcher()->SendMessage(mOwner ? mOwner->mSpace : nullptr, &activated);
}

ZELButton::ZELButton() {
    AddOwnMachine(this);
}

void ZELButton::Initialize() {
    AddToSystem();
    // The 2 matches the number of states added below; adding a state means raising it as well.
    if (Logic::StateMachine* machine = MachineToBuild(this, 2)) {
        machine->AddState(new State_Base(), "Base");
        machine->AddState(new State_Pressed(), "Pressed");
        machine->SetInitState("Base");
    }
}

void ZELButton::Start() {
    mTimeLeft = 0.0f;
    mFired = false;
    ZELMessageDispatcher* dispatcher = Dispatcher();
    // Taking the handler off first, under the old pointer, keeps a repeated Start from filing it
    // twice and still works if the owner has changed since.
    dispatcher->Unsubscribe(mListenedTo, this, &ZELButton::OnCollisionEnter);
    mListenedTo = mOwner;
    dispatcher->Subscribe(mListenedTo, this, &ZELButton::OnCollisionEnter);
    mSkeletonRenderable = FirstOfKind<SkeletonRenderable>(mOwner);
    mSkeletonAnim = mOwner ? mOwner->GetComp<SkeletonAnimComp>() : nullptr;
    StartAnimation(mSkeletonAnim, "animation", false);
    // State_Base::Enter works on mSkeletonAnim, so the skeleton is found and its animation started
    // before the machine runs.
    if (!mBrain.empty())
        mBrain.front().Start();
    SetupSound();
}

void ZELButton::Update() {
    if (mFired)
        CountDown(mTimeLeft);
    LogicComp::Update();
}

void ZELButton::Shutdown() {
    Dispatcher()->Unsubscribe(mListenedTo, this, &ZELButton::OnCollisionEnter);
    mListenedTo = nullptr;
    Dispatcher()->RemoveSender(this);
    RemoveFromSystem();
}

void ZELButton::FromJson(const json& value) {
    ReadKey(value, "Time on", mTimeOn, kButtonReader);
}

void ZELButton::ToJson(json& value) {
    value["Time on"] = static_cast<double>(mTimeOn);
}

void ZELButton::Fire() {
    // A new touch refills the time and does not add to it: with 5 seconds on and 3 left, it goes
    // back to 5, not 8.
    mTimeLeft = mTimeOn;
    mFired = true;
}

void ZELButton::OnCollisionEnter(collisionEnter* message) {
    Player* toucher = PlayerOf(message);
    if (!toucher)
        return;
    if (mDoorObject) {
        // Tied to a personal door: only that door's player, once the door knows it.
        const PersonalDoor* door = mDoorObject->GetComp<PersonalDoor>();
        // Players are compared by index, not by pointer. While the door has no player object,
        // nobody can press the button.
        const Player* doorPlayer =
            door && door->mPlayerObject ? door->mPlayerObject->GetComp<Player>() : nullptr;
        if (!doorPlayer || doorPlayer->mPlayerIndex != toucher->mPlayerIndex)
            return;
    }
    PlaySound(mSoundName);
    Announce(toucher, true, mTimeOn);
    Fire();
}

void ZELButton::SetupSound() {
    mEmitter = SetupObjectSound(this, mSoundName, mSoundExtension);
}

void ZELButton::PlaySound(const std::string& name) {
    ::ZEL::PlaySound(mEmitter, name, 2.0f);
}

void ZELButton::State_Base::Enter() {
    mButton = dynamic_cast<ZELButton*>(mOwner);
    if (mButton)
        SetTrackZeroLook(mButton->mSkeletonAnim, 0.0f, 0.0f);
}

void ZELButton::State_Base::Update() {
    mButton = dynamic_cast<ZELButton*>(mOwner);
    if (mButton && mButton->mFired && mMachine)
        mMachine->ChangeState("Pressed");
}

void ZELButton::State_Pressed::Enter() {
    mButton = dynamic_cast<ZELButton*>(mOwner);
    if (mButton)
        SetTrackZeroLook(mButton->mSkeletonAnim, 0.0f, 0.5f);
}

void ZELButton::State_Pressed::Update() {
    mButton = dynamic_cast<ZELButton*>(mOwner);
    if (!mButton)
        return;
    CountDown(mButton->mTimeLeft);
    HoldLastPose(mButton->mSkeletonAnim, mTimeInState);
    // The time can step past zero within a frame, hence the test for zero or less.
    if (mButton->mTimeLeft <= 0.0f && mMachine)
        mMachine->ChangeState("Base");
}

void ZELKey::Start() {
    ZELMessageDispatcher* dispatcher = Dispatcher();
    dispatcher->Unsubscribe(mListenedTo, this, &ZELKey::OnCollisionEnter);
    mListenedTo = mOwner;
    dispatcher->Subscribe(mListenedTo, this, &ZELKey::OnCollisionEnter);
}

void ZELKey::Shutdown() {
    Dispatcher()->Unsubscribe(mListenedTo, this, &ZELKey::OnCollisionEnter);
    mListenedTo = nullptr;
    Dispatcher()->RemoveSender(this);
    RemoveFromSystem();
}

void ZELKey::Fire() {
    // Without an owner or a space the key stays where it is, though its touch has been announced.
    if (mOwner && mOwner->mSpace)
        mOwner->mSpace->DestroyObject(mOwner);
}

void ZELKey::OnCollisionEnter(collisionEnter* message) {
    Player* toucher = PlayerOf(message);
    if (!toucher)
        return;
    // The announcement reads the owner's name and space, so it has to come before Fire gives the
    // object up.
    Announce(toucher, false, 0.0f);
    // The shutdown files the handler off, so later contacts of this frame find no key.
    Fire();
}

} // namespace ZEL
