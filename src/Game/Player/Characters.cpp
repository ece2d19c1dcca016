/*
 * Gives a character component's owner its shared outfit; each part is looked up on the owner and
 * skipped when it is absent.
 */
#include "Game/Player/Characters.h"

#include "Engine/Animation/SkeletonAnimComp.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/TransformComp.h"
#include "Engine/Physics/Colliders.h"
#include "Engine/Resources/ResourceManager.h"
#include "Game/GameKit.h"

namespace ZEL {

void characterComp::Dress(const char* skeletonList, const ZEVec2& scale) {
    AddToSystem();
    if (!mOwner)
        return;
    if (ZELBoxCollider2D* collider = mOwner->GetComp<ZELBoxCollider2D>())
        collider->mSize = ZEVec2(kColliderSize, kColliderSize);
    if (SkeletonAnimComp* skeleton = mOwner->GetComp<SkeletonAnimComp>()) {
        skeleton->my_spine = GetResource<SpineData>(skeletonList);
        skeleton->ResetAnimation();
        StartAnimation(skeleton, "character_idle", true);
    }
    // The x scale acts as a width from here on: Player::LateUpdate keeps its size and changes only
    // its sign.
    if (TransformComp* transform = mOwner->GetComp<TransformComp>())
        transform->mLocal.mScale = scale;
}

} // namespace ZEL
