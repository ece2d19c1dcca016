#pragma once
// The shared, read-only description of a skeleton: bones, slots, skins with their attachments,
// and animations. Many Skeleton objects may pose one SkeletonData.
#include "Platform/Skeleton/Attachment.h"
#include "Platform/Skeleton/Color.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ZEL::Platform::Skeleton {

class Animation;

// A bone's setup pose, relative to its parent. Lengths and positions are in skeleton units,
// rotations in degrees counter-clockwise.
struct BoneData {
    int mIndex = 0;
    std::string mName;
    BoneData* mParent = nullptr; // null for a root bone
    float mLength = 0.0f;
    float mX = 0.0f;
    float mY = 0.0f;
    float mRotation = 0.0f;
    float mScaleX = 1.0f;
    float mScaleY = 1.0f;
};

// A slot's setup pose: the bone it hangs on, its colour and the attachment it shows.
struct SlotData {
    int mIndex = 0; // also its place in the setup draw order
    std::string mName;
    BoneData* mBone = nullptr;
    Color mColor;
    std::string mAttachmentName; // empty: no attachment
};

// A named set of attachments, each filed under a slot and an attachment name.
class Skin {
public:
    explicit Skin(std::string name) : mName(std::move(name)) {}
    Skin(const Skin&) = delete;
    Skin& operator=(const Skin&) = delete;

    const std::string& getName() const { return mName; }
    // Null when this skin has no such attachment.
    Attachment* getAttachment(size_t slotIndex, const std::string& name) const;
    // Files the attachment, replacing one of the same slot and name.
    void setAttachment(size_t slotIndex, const std::string& name, std::unique_ptr<Attachment> attachment);
    const std::map<std::pair<size_t, std::string>, std::unique_ptr<Attachment>>& getAttachments() const {
        return mAttachments;
    }

private:
    std::string mName;
    std::map<std::pair<size_t, std::string>, std::unique_ptr<Attachment>> mAttachments;
};

class SkeletonData {
public:
    SkeletonData();
    ~SkeletonData();
    SkeletonData(const SkeletonData&) = delete;
    SkeletonData& operator=(const SkeletonData&) = delete;

    const std::string& getName() const { return mName; }
    void setName(std::string name) { mName = std::move(name); }
    // Parents come before their children.
    const std::vector<BoneData*>& getBones() const { return mBoneList; }
    const std::vector<SlotData*>& getSlots() const { return mSlotList; }
    const std::vector<Skin*>& getSkins() const { return mSkinList; }
    // In the order of the skeleton file.
    const std::vector<Animation*>& getAnimations() const { return mAnimationList; }
    // The skin named "default", or null.
    Skin* getDefaultSkin() const { return findSkin("default"); }

    BoneData* findBone(const std::string& name) const;
    SlotData* findSlot(const std::string& name) const;
    Skin* findSkin(const std::string& name) const;
    Animation* findAnimation(const std::string& name) const;

    // Building, for the reader: each call takes ownership and appends.
    BoneData* addBone(std::unique_ptr<BoneData> bone);
    SlotData* addSlot(std::unique_ptr<SlotData> slot);
    Skin* addSkin(std::unique_ptr<Skin> skin);
    Animation* addAnimation(std::unique_ptr<Animation> animation);

private:
    std::string mName;
    std::vector<std::unique_ptr<BoneData>> mBones;
    std::vector<std::unique_ptr<SlotData>> mSlots;
    std::vector<std::unique_ptr<Skin>> mSkins;
    std::vector<std::unique_ptr<Animation>> mAnimations;
    std::vector<BoneData*> mBoneList;
    std::vector<SlotData*> mSlotList;
    std::vector<Skin*> mSkinList;
    std::vector<Animation*> mAnimationList;
};

} // namespace ZEL::Platform::Skeleton
