#pragma once
// A menu button that shows its selection with its skeleton: "hovered" when selected, "idle"
// otherwise, each played once on track 0 when the skeleton has it.
#include "Game/UI/GenericButtonComp.h"

namespace ZEL {

class SkeletonAnimComp;

class AnimatedButtonComp : public GenericButtonComp {
public:
    ZEL_TYPE(AnimatedButtonComp, GenericButtonComp)

    // The binding, then the skeleton, which starts in "idle".
    void Start() override;
    void OnSelect() override;
    void OnDeselect() override;

    // Borrowed from the object.
    SkeletonAnimComp* mSkeleton = nullptr;

private:
    void PlayIfPresent(const char* animation);
};

} // namespace ZEL
