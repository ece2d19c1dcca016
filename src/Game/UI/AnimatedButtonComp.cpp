/*
 * Turns selection changes into skeleton animations through PlayIfPresent, which does nothing while
 * Start has found no skeleton.
 */
#include "Game/UI/AnimatedButtonComp.h"

#include "Engine/Animation/SkeletonAnimComp.h"
#include "Engine/Core/GameObject.h"

namespace ZEL {

void AnimatedButtonComp::Start() {
    GenericButtonComp::Start();
    mSkeleton = mOwner ? mOwner->GetComp<SkeletonAnimComp>() : nullptr;
    PlayIfPresent("idle");
}

void AnimatedButtonComp::OnSelect() {
    PlayIfPresent("hovered");
}

void AnimatedButtonComp::OnDeselect() {
    PlayIfPresent("idle");
}

void AnimatedButtonComp::PlayIfPresent(const char* animation) {
    // The animation state is tested apart from the component, since one can be there without the
    // other.
    if (!mSkeleton || !mSkeleton->animation_state)
        return;
    if (spine::Animation* found = mSkeleton->FindAnimation(animation))
        mSkeleton->animation_state->setAnimation(0, found, false);
}

} // namespace ZEL
