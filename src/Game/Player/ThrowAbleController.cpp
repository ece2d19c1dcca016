#include "Game/Player/ThrowAbleController.h"

#include "Engine/Core/FRC.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Space.h"
#include "Engine/Core/TransformComp.h"
#include "Engine/Graphics/Components/Renderable.h"
#include "Engine/Graphics/Texture.h"
#include "Engine/Physics/Collisions.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Resources/ResourceManager.h"
#include "Game/Player/Player.h"
#include "Game/Player/PotionController.h"

namespace ZEL {
namespace {

// Whether the thrown object's group lists the player's group with its ghost flag set: the thrower,
// which the potion passes. A collider without a group on either side is no such member.
bool PassesThrough(const ZELBoxCollider2D* own, const GameObject* playerObject) {
    const ZELBoxCollider2D* theirs = playerObject ? playerObject->GetComp<ZELBoxCollider2D>() : nullptr;
    const CollisionGroup* group = own ? own->mGroup : nullptr;
    if (!group || !theirs || !theirs->mGroup)
        return false;
    for (size_t i = 0; i < group->mMembers.size(); ++i)
        if (group->mMembers[i] == theirs->mGroup)
            return i < group->mGhost.size() && group->mGhost[i] != 0;
    return false;
}

} // namespace

void ThrowAbleController::Start() {
    mLifetime = 5.0f;
    mLanded = false;
    mListenedTo = mOwner;
    Dispatcher()->Subscribe(mListenedTo, this, &ThrowAbleController::OnCollisionEnter);
}

void ThrowAbleController::Shutdown() {
    Dispatcher()->Unsubscribe(mListenedTo, &ThrowAbleController::OnCollisionEnter);
    Dispatcher()->RemoveSender(this);
    RemoveFromSystem();
}

void ThrowAbleController::OnCollisionEnter(collisionEnter* message) {
    GameObject* other = message ? message->otherObject : nullptr;
    Player* player = other ? other->GetComp<Player>() : nullptr;
    if (player && mLanded) {
        player->mMoveForce = ZEVec2(kSlowedForce, 0.0f);
        mSlowedPlayers.push_back(player);
        return;
    }
    if (mLanded)
        return;
    if (player && PassesThrough(mOwner ? mOwner->GetComp<ZELBoxCollider2D>() : nullptr, other))
        return;
    Land();
}

void ThrowAbleController::Land() {
    if (mPotionType == kSlowPotion && mOwner) {
        if (ZELBoxCollider2D* box = mOwner->GetComp<ZELBoxCollider2D>()) {
            if (TransformComp* transform = mOwner->GetComp<TransformComp>())
                transform->mLocal.mScale = ZEVec2(2.0f, 2.0f);
            // From now on the area reports its contacts and pushes nothing back.
            if (box->mGroup)
                for (uint8_t& ghost : box->mGroup->mGhost)
                    ghost = 1;
            if (rigidbody* body = mOwner->GetComp<rigidbody>())
                body->mDynamic = false;
        }
        if (Renderable* sprite = mOwner->GetComp<Renderable>()) {
            sprite->mTexture = GetResource<Texture>(kAreaImage);
            sprite->mModColor.w = 0.5f;
        }
    }
    // The landing contact slows nobody; a player still inside is slowed by the next frame's.
    mLanded = true;
}

void ThrowAbleController::Update() {
    if (!mLanded)
        return;
    mLifetime = static_cast<float>(static_cast<double>(mLifetime) - GetSingleton<FRC>()->mFrameTime);
    if (mLifetime > 0.0f)
        return;
    for (Player* player : mSlowedPlayers)
        player->mMoveForce = ZEVec2(kRestoredForce, 0.0f);
    mSlowedPlayers.clear();
    if (mOwner && mOwner->mSpace)
        mOwner->mSpace->DestroyObject(mOwner);
}

} // namespace ZEL
