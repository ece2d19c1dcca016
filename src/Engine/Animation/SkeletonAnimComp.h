#pragma once
// An object's animated skeleton: a skeleton and an animation state made from a SpineData
// resource, advanced by the frame time times time_scale and posed once a frame. Game code sets
// my_spine, calls ResetAnimation, and starts animations on track 0 of animation_state itself.
#include "Engine/Animation/SpineData.h"
#include "Engine/Logic/LogicComp.h"
#include "Engine/Resources/Resource.h"

#include <string>

namespace ZEL {

class TransformComp;

class SkeletonAnimComp : public LogicComp {
public:
    ZEL_TYPE(SkeletonAnimComp, LogicComp)

    SkeletonAnimComp() = default;
    // Also frees a skeleton that no Shutdown freed.
    ~SkeletonAnimComp() override;
    SkeletonAnimComp(const SkeletonAnimComp&) = delete;
    SkeletonAnimComp& operator=(const SkeletonAnimComp&) = delete;

    // Joins the logic system, finds the owner's transform, resets the animation and sets up the
    // owner's SkeletonRenderable (added when missing; a plain Renderable is removed).
    void Initialize() override;
    // Shuts the owner's SkeletonRenderable down, frees the skeleton and the animation state,
    // then leaves the logic system; may repeat.
    void Shutdown() override;
    // Advances the animation state by the frame time times time_scale, applies it and updates
    // the skeleton's world transforms; nothing without an animation state.
    void Update() override;
    // "my_spine" and "const_anim" always, "my_anim" when "const_anim" is true, "time_scale"
    // when present; then resets the animation.
    void FromJson(const json& value) override;
    // Nothing without my_spine. "my_anim" is what track 0 plays, so a switched animation is kept.
    void ToJson(json& value) override;

    // A new skeleton and animation state from my_spine's data, replacing the old ones; with no
    // skeleton data behind my_spine both are left null. Nothing happens without my_spine.
    void CreateSkeleton();
    // Rebuilds the skeleton in the setup pose and starts on track 0 either my_anim, looping
    // (const_anim), or the data's first animation once.
    void ResetAnimation();
    // The animation of exactly that name, or null.
    spine::Animation* FindAnimation(const char* name) const;
    // Shows the data's "default" skin (none when it has none) in the setup pose.
    void SetDefaultSkin();

    TransformComp* mTransform = nullptr;
    // Borrowed: the resource manager owns the handle.
    TResource<SpineData>* my_spine = nullptr;
    // Owned; both exist or neither.
    spine::Skeleton* skeleton = nullptr;
    spine::AnimationState* animation_state = nullptr;
    float time_scale = 1.0f;
    bool const_anim = false;
    std::string my_anim;
    // The constant animation named is not in the skeleton: it is not shown rather than shown
    // standing in its set-up pose as if that were the animation.
    bool mAnimationMissing = false;

private:
    void DestroySkeleton();
    // How the lines about this component begin: SkeletonAnimComp of "<object name>".
    std::string ReportedName() const;
    // my_spine's skeleton data; null (reported once by the handle) when it holds no SpineData.
    spine::SkeletonData* UsableSkeletonData();
    // One line per distinct complaint, so that every reset does not repeat it.
    void ReportOnce(const std::string& line);

    std::string mLastReport;
};

} // namespace ZEL
