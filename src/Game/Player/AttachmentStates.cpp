#include "Game/Player/AttachmentStates.h"

#include "Engine/Core/FRC.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Singleton.h"
#include "Engine/Core/TransformComp.h"
#include "Engine/Physics/Colliders.h"
#include "Engine/Physics/Physics.h"
#include "Game/GameKit.h"

#include <cmath>
#include <iostream>

namespace ZEL {
namespace {

// The place of the platforms' group among the members of a player's group.
constexpr size_t kPlatformMember = 2;

// Where the rider stands, and how far it may sink or rise, in the platform's own units.
constexpr float kRideHeight = 0.3f;
constexpr float kSunk = 0.25f;
constexpr float kRisen = 0.6f;
// Half the platform's own width.
constexpr float kPlatformHalfWidth = 0.5f;
constexpr float kLetGoTime = 0.3f;

Player* OwningPlayer(const Logic::State& state) {
    return dynamic_cast<Player*>(state.mOwner);
}

void Request(Logic::StateMachine* machine, const char* name) {
    if (machine)
        machine->ChangeState(name);
}

// The rider's group passes through the platforms (on) or meets them again (off).
void SetPlatformGhost(Player* player, bool on) {
    ZELBoxCollider2D* collider = player->Collider();
    CollisionGroup* group = collider ? collider->mGroup : nullptr;
    if (!group)
        return;
    if (group->mGhost.size() <= kPlatformMember || group->mMembers.size() <= kPlatformMember) {
        if (on)
            ReportComponent(player, "its collision group \"" + group->mName + "\" lists " +
                                        std::to_string(group->mMembers.size()) +
                                        " members, not the platforms' as its third; the rider keeps meeting them");
        return;
    }
    group->mGhost[kPlatformMember] = on ? 1 : 0;
}

// Off the platform for good: the body falls in the world again and meets the platforms.
void Release(Player* player) {
    player->mOnPlatform = false;
    SetPlatformGhost(player, false);
    if (rigidbody* body = player->mBody) {
        body->mGravity = body->mInitialGravity;
        body->mLocalSpace = false;
    }
}

} // namespace

void Player::State_Attached::Enter() {
    Player* player = OwningPlayer(*this);
    if (!mPlayerObject || !mPlatformObject || mPlayerObject->mTag != "Player" || mPlatformObject->mTag != "Floor")
        std::cout << "Oskel: Player: State_Attached not correctly initialized" << std::endl;
    // Without both objects there is nothing to hang under anything; Update lets the state go.
    if (!player || !mPlayerObject || !mPlatformObject)
        return;

    player->mOnPlatform = true;
    if (rigidbody* body = player->mBody) {
        body->mVelocity = ZEVec2(0.0f, 0.0f);
        body->mForce = ZEVec2(0.0f, 0.0f);
        body->mGravity = ZEVec2(0.0f, 0.0f);
        body->mLocalSpace = true;
    }
    SetPlatformGhost(player, true);
    mPlatformObject->AddChild(mPlayerObject, false);

    mPlayerTransform = mPlayerObject->GetComp<TransformComp>();
    mPlatformTransform = mPlatformObject->GetComp<TransformComp>();
    Logic::StateMachine* movement = player->Machine(kMovement);
    mMovementState = movement ? &movement->mCurrentState : nullptr;
    if (mPlayerTransform)
        mPlayerTransform->mLocal.mPosition.y = kRideHeight;
    if (mPlatformTransform) {
        mPlatformPosition = ZEVec2(mPlatformTransform->mLocal.mPosition.x, mPlatformTransform->mLocal.mPosition.y);
        // The move force in the platform's units: a unit transform seen from the platform.
        const float across = mPlatformTransform->mWorld.mScale.x;
        const float factor = mPlatformTransform->mWorld.InverseConcat(Transform()).mScale.x;
        // A platform flattened to nothing has no units to scale into.
        player->mMoveForce = across != 0.0f && std::isfinite(factor) ? player->mBaseMoveForce * factor
                                                                       : player->mBaseMoveForce;
    }
}

void Player::State_Attached::Update() {
    if (!mPlayerObject || !mPlatformObject) {
        Request(mMachine, "Detached");
        return;
    }
    if (mPlayerTransform && mPlayerTransform->mLocal.mPosition.y < kSunk)
        mPlayerTransform->mLocal.mPosition.y = kRideHeight;
    if (mPlatformTransform) {
        const ZEVec2 now(mPlatformTransform->mLocal.mPosition.x, mPlatformTransform->mLocal.mPosition.y);
        const float frame = static_cast<float>(GetSingleton<FRC>()->mFrameTime);
        if (frame > 0.0f)
            mPlatformVelocity = (now - mPlatformPosition) / frame;
        mPlatformPosition = now;
    }
    const Logic::State* movement = mMovementState ? *mMovementState : nullptr;
    const bool jumping = movement && movement->GetType()->mName == "State_Jump";
    if ((mPlayerTransform && mPlayerTransform->mLocal.mPosition.y > kRisen) || jumping) {
        Request(mMachine, "Intermediate");
        return;
    }
    if (!mPlayerTransform)
        return;
    const Transform& local = mPlayerTransform->mLocal;
    // The player's centre has passed the platform's edge by more than half the player's width.
    if (std::fabs(local.mPosition.x) > std::fabs(local.mScale.x) / 2.0f + kPlatformHalfWidth)
        Request(mMachine, "Detached");
}

void Player::State_Attached::Exit() {
    Player* player = OwningPlayer(*this);
    if (player && mPlatformObject && mPlayerObject) {
        mPlatformObject->RemoveChild(mPlayerObject);
        player->mMoveForce = player->mBaseMoveForce;
        if (rigidbody* body = player->mBody)
            body->mVelocity += mPlatformVelocity * 0.016f * body->mInvMass;
    }
    mPlayerObject = nullptr;
    mPlatformObject = nullptr;
    mPlayerTransform = nullptr;
    mPlatformTransform = nullptr;
    mMovementState = nullptr;
    mPlatformPosition = ZEVec2(0.0f, 0.0f);
    mPlatformVelocity = ZEVec2(0.0f, 0.0f);
}

void Player::State_Intermediate::Update() {
    if (mTimeInState >= kLetGoTime)
        Request(mMachine, "Detached");
}

void Player::State_Intermediate::Exit() {
    if (Player* player = OwningPlayer(*this))
        Release(player);
}

void Player::State_Detached::Enter() {
    Player* player = OwningPlayer(*this);
    if (player && player->mOwner)
        Release(player);
}

} // namespace ZEL
