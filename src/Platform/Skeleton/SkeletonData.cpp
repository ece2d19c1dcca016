/*
 * Stores the parts of a skeleton description and finds them by name. Each add call moves the
 * object into an owning vector and files its raw pointer in a parallel list, which the getters and
 * searches use, so both vectors keep the same order and index. Lookups scan from the front and
 * give null when nothing matches.
 */
#include "Platform/Skeleton/SkeletonData.h"

#include "Platform/Skeleton/Animation.h"

namespace ZEL::Platform::Skeleton {
namespace {

// With equal names the first one added wins. Adding does not test for duplicates, so a caller that
// wants unique names must look before it adds.
template <class T>
T* FindByName(const std::vector<T*>& list, const std::string& name) {
    for (T* item : list) {
        if (item->mName == name)
            return item;
    }
    return nullptr;
}

} // namespace

Attachment* Skin::getAttachment(size_t slotIndex, const std::string& name) const {
    auto found = mAttachments.find({slotIndex, name});
    return found == mAttachments.end() ? nullptr : found->second.get();
}

void Skin::setAttachment(size_t slotIndex, const std::string& name, std::unique_ptr<Attachment> attachment) {
    // Assigning over a filled key destroys the attachment held there, so pointers to it from
    // getAttachment become invalid.
    mAttachments[{slotIndex, name}] = std::move(attachment);
}

// Both are defined here because destroying the animations needs the full Animation type, which the
// header only declares.
SkeletonData::SkeletonData() = default;
SkeletonData::~SkeletonData() = default;

BoneData* SkeletonData::findBone(const std::string& name) const {
    return FindByName(mBoneList, name);
}

SlotData* SkeletonData::findSlot(const std::string& name) const {
    return FindByName(mSlotList, name);
}

Skin* SkeletonData::findSkin(const std::string& name) const {
    for (Skin* skin : mSkinList) {
        if (skin->getName() == name)
            return skin;
    }
    return nullptr;
}

Animation* SkeletonData::findAnimation(const std::string& name) const {
    for (Animation* animation : mAnimationList) {
        if (animation->getName() == name)
            return animation;
    }
    return nullptr;
}

BoneData* SkeletonData::addBone(std::unique_ptr<BoneData> bone) {
    // Taken before the push, so the size is the bone's own position: 0 for the first.
    bone->mIndex = static_cast<int>(mBones.size());
    mBones.push_back(std::move(bone));
    mBoneList.push_back(mBones.back().get());
    return mBoneList.back();
}

SlotData* SkeletonData::addSlot(std::unique_ptr<SlotData> slot) {
    slot->mIndex = static_cast<int>(mSlots.size());
    mSlots.push_back(std::move(slot));
    mSlotList.push_back(mSlots.back().get());
    return mSlotList.back();
}

Skin* SkeletonData::addSkin(std::unique_ptr<Skin> skin) {
    mSkins.push_back(std::move(skin));
    mSkinList.push_back(mSkins.back().get());
    return mSkinList.back();
}

Animation* SkeletonData::addAnimation(std::unique_ptr<Animation> animation) {
    mAnimations.push_back(std::move(animation));
    mAnimationList.push_back(mAnimations.back().get());
    return mAnimationList.back();
}

} // namespace ZEL::Platform::Skeleton
