/*
 * Keeps a skeleton and its animation state matched to a SpineData resource. Initialize and
 * FromJson go through ResetAnimation, which has CreateSkeleton rebuild the pair and then chooses
 * what track 0 plays; Update advances and poses the result. The two pointers are made and freed
 * together, and methods that need them return early when they are null. SkeletonRenderable reads
 * skeleton and mAnimationMissing to decide whether there is something to draw.
 */
#include "Engine/Animation/SkeletonAnimComp.h"

#include "Engine/Animation/SkeletonRenderable.h"
#include "Engine/Core/Diagnostics.h"
#include "Engine/Core/FRC.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/JsonRead.h"
#include "Engine/Core/Singleton.h"
#include "Engine/Core/TransformComp.h"
#include "Engine/Graphics/Shader.h"
#include "Engine/Resources/ResourceManager.h"

namespace ZEL {
namespace {

const char* const kOwner = "SkeletonAnimComp";

} // namespace

SkeletonAnimComp::~SkeletonAnimComp() {
    DestroySkeleton();
}

void SkeletonAnimComp::DestroySkeleton() {
    delete animation_state;
    delete skeleton;
    // Nulling both lets Shutdown, CreateSkeleton and the destructor each call this without freeing
    // twice.
    animation_state = nullptr;
    skeleton = nullptr;
}

void SkeletonAnimComp::ReportOnce(const std::string& line) {
    // Only the latest line is remembered: the lines A, A, B, A print as A, B, A.
    if (line == mLastReport)
        return;
    mLastReport = line;
    DebugPrint("%s\n", line.c_str());
}

std::string SkeletonAnimComp::ReportedName() const {
    return std::string(kOwner) + " of \"" + (mOwner ? mOwner->mName : std::string()) + "\"";
}

// CreateSkeleton hands mAnimationStateData on without testing it, so data lacking it counts as
// unusable here.
spine::SkeletonData* SkeletonAnimComp::UsableSkeletonData() {
    SpineData* data = UsableData(my_spine, ReportedName().c_str());
    // A SpineData without skeleton data was reported when it loaded.
    return data && data->mAnimationStateData ? data->mSkeletonData : nullptr;
}

void SkeletonAnimComp::Initialize() {
    AddToSystem();
    mTransform = mOwner ? mOwner->GetComp<TransformComp>() : nullptr;
    if (my_spine)
        ResetAnimation();
    if (!mOwner)
        return;
    mOwner->RemoveComp(mOwner->GetComp<Renderable>());
    SkeletonRenderable* renderable = mOwner->GetComp<SkeletonRenderable>();
    if (!renderable) {
        renderable = mOwner->AddComp<SkeletonRenderable>();
        if (!renderable)
            return;
        // Only a renderable added here gets this program; one already on the object keeps its own.
        renderable->mShaderProgram = GetResource<ShaderProgram>("TextureMap.shader");
    }
    renderable->Initialize();
}

void SkeletonAnimComp::Shutdown() {
    if (SkeletonRenderable* renderable = mOwner ? mOwner->GetComp<SkeletonRenderable>() : nullptr)
        renderable->Shutdown();
    DestroySkeleton();
    RemoveFromSystem();
}

void SkeletonAnimComp::Update() {
    if (!animation_state || !skeleton)
        return;
    // A frame time of 0.02 with time_scale 0.5 advances the state by 0.01.
    animation_state->update(static_cast<float>(GetSingleton<FRC>()->mFrameTime) * time_scale);
    // A listener may have reset or shut down this component while the state was updating.
    if (!animation_state || !skeleton)
        return;
    animation_state->apply(*skeleton);
    // World transforms derive from the local pose that apply has just written, so this has to come
    // second.
    skeleton->updateWorldTransform();
}

void SkeletonAnimComp::CreateSkeleton() {
    if (!my_spine)
        return;
    // The old pair goes before the new data is checked, so unusable data can't leave the former
    // skeleton on show.
    DestroySkeleton();
    spine::SkeletonData* data = UsableSkeletonData();
    if (!data)
        return;
    skeleton = new spine::Skeleton(data);
    animation_state = new spine::AnimationState(my_spine->mData->mAnimationStateData);
}

void SkeletonAnimComp::ResetAnimation() {
    mAnimationMissing = false;
    CreateSkeleton();
    if (!skeleton || !animation_state)
        return;
    skeleton->setBonesToSetupPose();
    skeleton->setSlotsToSetupPose();
    const auto& animations = skeleton->getData()->getAnimations();
    // With no animations at all, track 0 stays empty without a report and mAnimationMissing stays
    // false, so the setup pose is drawn even when const_anim is set.
    if (!animations.empty()) {
        if (!const_anim) {
            animation_state->setAnimation(0, animations.front(), false);
        } else if (spine::Animation* constant = FindAnimation(my_anim.c_str())) {
            animation_state->setAnimation(0, constant, true);
        } else {
            mAnimationMissing = true;
            ReportOnce(ReportedName() + ": \"" + my_spine->mName + "\" has no animation \"" + my_anim +
                       "\"; track 0 stays empty.");
        }
    }
    skeleton->setSlotsToSetupPose();
    // Applies the new track at once, so the pose doesn't wait for the next Update.
    animation_state->apply(*skeleton);
}

spine::Animation* SkeletonAnimComp::FindAnimation(const char* name) const {
    // The skeleton's own data first: an animation of other data would pose bones it does not have.
    const spine::SkeletonData* data = skeleton ? skeleton->getData() : nullptr;
    // Before a skeleton exists, names are looked up in the resource's data instead.
    if (!data && my_spine && my_spine->mData)
        data = my_spine->mData->mSkeletonData;
    return data && name ? data->findAnimation(name) : nullptr;
}

void SkeletonAnimComp::SetDefaultSkin() {
    if (!skeleton || !animation_state)
        return;
    skeleton->setSkin(skeleton->getData()->getDefaultSkin());
    // Setup attachments are looked up through the current skin, so this follows setSkin; apply
    // then restores what the animation sets on the slots.
    skeleton->setSlotsToSetupPose();
    animation_state->apply(*skeleton);
}

void SkeletonAnimComp::FromJson(const json& value) {
    std::string list;
    // When the key can't be read, the earlier my_spine stays and the reset below uses it.
    if (ReadKey(value, "my_spine", list, kOwner)) {
        if (list.empty())
            ReportJsonKey(kOwner, "my_spine", "is empty; the component has no skeleton");
        my_spine = GetResource<SpineData>(list.c_str());
    }
    ReadKey(value, "const_anim", const_anim, kOwner);
    if (const_anim)
        ReadKey(value, "my_anim", my_anim, kOwner);
    if (value.is_object() && value.contains("time_scale"))
        ReadKey(value, "time_scale", time_scale, kOwner);
    // Comes last because the reset chooses its animation from const_anim and my_anim.
    if (my_spine)
        ResetAnimation();
}

void SkeletonAnimComp::ToJson(json& value) {
    if (!my_spine)
        return;
    // The list is named after the skeleton's folder; without a loaded skeleton the handle's own
    // key still names it, so a save never loses the file.
    std::string list = my_spine->mName;
    const SpineData* data = my_spine->mData;
    if (data && data->mSkeletonData) {
        std::string folder = data->mSkeletonPath.mDirectory;
        if (!folder.empty()) {
            // Drops the trailing separator so that rfind meets the one before the folder's name:
            // "Spine\Hero\" becomes "Spine\Hero" and gives "Hero.spine". With no separator left,
            // rfind returns npos, npos + 1 wraps to 0 and the whole string is used.
            folder.pop_back();
            list = folder.substr(folder.rfind('\\') + 1) + ".spine";
        }
    }
    value["my_spine"] = list;
    value["const_anim"] = const_anim;
    if (const_anim) {
        spine::TrackEntry* entry = animation_state ? animation_state->getCurrent(0) : nullptr;
        // With nothing on track 0, the configured name is written back, so an animation that
        // wasn't found keeps its name in the save.
        value["my_anim"] = entry ? entry->getAnimation()->getName() : my_anim;
    }
    value["time_scale"] = time_scale;
}

} // namespace ZEL
