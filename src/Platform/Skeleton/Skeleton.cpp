/*
 * Builds a live skeleton from shared data and turns its local pose into world transforms. Bones
 * and slots start from their setup values; callers then change the local values, and
 * updateWorldTransform carries them from the root frame down through the bone list. Attachments
 * are looked up by slot index and name, first in the current skin and then in the default one.
 * World values are not refreshed by the setters, so the update must run after posing and before
 * world positions are read.
 */
#include "Platform/Skeleton/Skeleton.h"

#include <cmath>
#include <numbers>

namespace ZEL::Platform::Skeleton {
namespace {

// Degrees per radian, so dividing an angle in degrees by it gives radians.
constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;

} // namespace

Bone::Bone(BoneData& data, Skeleton& skeleton, Bone* parent) : mData(data), mSkeleton(skeleton), mParent(parent) {
    setToSetupPose();
}

void Bone::setToSetupPose() {
    mX = mData.mX;
    mY = mData.mY;
    mRotation = mData.mRotation;
    mScaleX = mData.mScaleX;
    mScaleY = mData.mScaleY;
}

void Bone::updateWorldTransform() {
    float radians = mRotation / kDegrees;
    float cosine = std::cos(radians);
    float sine = std::sin(radians);
    // Local matrix: scale first, then counter-clockwise rotation. The columns (la, lc) and (lb,
    // ld) are the bone's scaled x and y axes.
    float la = cosine * mScaleX;
    float lb = -sine * mScaleY;
    float lc = sine * mScaleX;
    float ld = cosine * mScaleY;

    // A root bone takes the skeleton's scale and position as its parent frame, so moving or
    // mirroring the skeleton reaches the bones through the ordinary multiplication below.
    float pa = mSkeleton.getScaleX();
    float pb = 0.0f;
    float pc = 0.0f;
    float pd = mSkeleton.getScaleY();
    float px = mSkeleton.getX();
    float py = mSkeleton.getY();
    if (mParent) {
        pa = mParent->mA;
        pb = mParent->mB;
        pc = mParent->mC;
        pd = mParent->mD;
        px = mParent->mWorldX;
        py = mParent->mWorldY;
    }
    // Parent matrix times local matrix. With a parent at (10, 0) turned by 90 degrees (a 0, b -1,
    // c 1, d 0), a child at local (5, 0) gets the world position (10, 5).
    mA = pa * la + pb * lc;
    mB = pa * lb + pb * ld;
    mC = pc * la + pd * lc;
    mD = pc * lb + pd * ld;
    mWorldX = pa * mX + pb * mY + px;
    mWorldY = pc * mX + pd * mY + py;
}

void Bone::localToWorld(float localX, float localY, float& worldX, float& worldY) const {
    worldX = mA * localX + mB * localY + mWorldX;
    worldY = mC * localX + mD * localY + mWorldY;
}

Slot::Slot(SlotData& data, Bone& bone) : mData(data), mBone(bone), mColor(data.mColor) {}

void Slot::setToSetupPose() {
    mColor = mData.mColor;
    // Null also results when neither skin has an attachment of that name.
    mAttachment = mData.mAttachmentName.empty()
                      ? nullptr
                      : getSkeleton().getAttachment(static_cast<size_t>(mData.mIndex), mData.mAttachmentName);
}

Skeleton::Skeleton(SkeletonData* data) : mData(data) {
    for (BoneData* boneData : data->getBones()) {
        Bone* parent = nullptr;
        // The parent must already be built, so only one with a lower index is linked; otherwise
        // the bone is treated as a root. This also keeps parents before children in mBoneList,
        // which updateWorldTransform relies on.
        if (boneData->mParent && boneData->mParent->mIndex < boneData->mIndex)
            parent = mBoneList[boneData->mParent->mIndex];
        // Each bone is allocated on its own, so the raw pointers held by children, slots and
        // mBoneList stay valid as the vector grows.
        mBones.push_back(std::make_unique<Bone>(*boneData, *this, parent));
        mBoneList.push_back(mBones.back().get());
    }
    for (SlotData* slotData : data->getSlots()) {
        Bone& bone = *mBoneList[slotData->mBone->mIndex];
        mSlots.push_back(std::make_unique<Slot>(*slotData, bone));
        mSlotList.push_back(mSlots.back().get());
    }
    // Bones took their setup pose in their constructor, but slots only their colour. Attachments
    // and the draw order need the full slot list, so they are set here.
    setSlotsToSetupPose();
    updateWorldTransform();
}

Bone* Skeleton::findBone(const std::string& name) const {
    for (Bone* bone : mBoneList) {
        if (bone->getData().mName == name)
            return bone;
    }
    return nullptr;
}

Slot* Skeleton::findSlot(const std::string& name) const {
    for (Slot* slot : mSlotList) {
        if (slot->getData().mName == name)
            return slot;
    }
    return nullptr;
}

void Skeleton::updateWorldTransform() {
    for (Bone* bone : mBoneList)
        bone->updateWorldTransform();
}

void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
    for (Bone* bone : mBoneList)
        bone->setToSetupPose();
}

void Skeleton::setSlotsToSetupPose() {
    // Undoes any reordering: the setup draw order is the slot order of the data.
    mDrawOrder = mSlotList;
    for (Slot* slot : mSlotList)
        slot->setToSetupPose();
}

void Skeleton::setSkin(Skin* skin) {
    // Set before the loop because getAttachment searches mSkin first. A slot that shows nothing
    // stays empty, and one whose attachment name is in neither skin becomes empty.
    mSkin = skin;
    for (Slot* slot : mSlotList) {
        if (Attachment* shown = slot->getAttachment())
            slot->setAttachment(getAttachment(static_cast<size_t>(slot->getData().mIndex), shown->getName()));
    }
}

bool Skeleton::setSkin(const std::string& skinName) {
    Skin* skin = mData->findSkin(skinName);
    if (!skin)
        return false;
    setSkin(skin);
    return true;
}

Attachment* Skeleton::getAttachment(size_t slotIndex, const std::string& attachmentName) const {
    if (mSkin) {
        if (Attachment* found = mSkin->getAttachment(slotIndex, attachmentName))
            return found;
    }
    Skin* fallback = mData->getDefaultSkin();
    return fallback ? fallback->getAttachment(slotIndex, attachmentName) : nullptr;
}

Attachment* Skeleton::getAttachment(const std::string& slotName, const std::string& attachmentName) const {
    SlotData* slot = mData->findSlot(slotName);
    return slot ? getAttachment(static_cast<size_t>(slot->mIndex), attachmentName) : nullptr;
}

bool Skeleton::setAttachment(const std::string& slotName, const std::string& attachmentName) {
    Slot* slot = findSlot(slotName);
    if (!slot)
        return false;
    if (attachmentName.empty()) {
        slot->setAttachment(nullptr);
        return true;
    }
    // Looked up before the slot is touched, so an unknown name leaves the shown attachment in
    // place.
    Attachment* attachment = getAttachment(static_cast<size_t>(slot->getData().mIndex), attachmentName);
    if (!attachment)
        return false;
    slot->setAttachment(attachment);
    return true;
}

} // namespace ZEL::Platform::Skeleton
