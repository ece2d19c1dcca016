#pragma once
// A posable instance of a SkeletonData: bones with local and world transforms, slots with
// colours and attachments, the draw order and the skin in use.
#include "Platform/Skeleton/Color.h"
#include "Platform/Skeleton/SkeletonData.h"

#include <memory>
#include <string>
#include <vector>

namespace ZEL::Platform::Skeleton {

class Skeleton;

// A bone's pose. The local values are what animations set; updateWorldTransform turns them into
// the world matrix [a b; c d] and position (worldX, worldY), in skeleton units.
class Bone {
public:
    Bone(BoneData& data, Skeleton& skeleton, Bone* parent);
    Bone(const Bone&) = delete;
    Bone& operator=(const Bone&) = delete;

    BoneData& getData() const { return mData; }
    Skeleton& getSkeleton() const { return mSkeleton; }
    Bone* getParent() const { return mParent; }

    void setToSetupPose();
    // From the parent's world transform (or the skeleton's position and scale for a root bone);
    // parents must be current.
    void updateWorldTransform();

    float getX() const { return mX; }
    void setX(float value) { mX = value; }
    float getY() const { return mY; }
    void setY(float value) { mY = value; }
    // Degrees, counter-clockwise.
    float getRotation() const { return mRotation; }
    void setRotation(float degrees) { mRotation = degrees; }
    float getScaleX() const { return mScaleX; }
    void setScaleX(float value) { mScaleX = value; }
    float getScaleY() const { return mScaleY; }
    void setScaleY(float value) { mScaleY = value; }

    float getA() const { return mA; }
    float getB() const { return mB; }
    float getC() const { return mC; }
    float getD() const { return mD; }
    float getWorldX() const { return mWorldX; }
    float getWorldY() const { return mWorldY; }
    void localToWorld(float localX, float localY, float& worldX, float& worldY) const;

private:
    BoneData& mData;
    Skeleton& mSkeleton;
    Bone* mParent;
    float mX = 0.0f;
    float mY = 0.0f;
    float mRotation = 0.0f;
    float mScaleX = 1.0f;
    float mScaleY = 1.0f;
    float mA = 1.0f;
    float mB = 0.0f;
    float mC = 0.0f;
    float mD = 1.0f;
    float mWorldX = 0.0f;
    float mWorldY = 0.0f;
};

class Slot {
public:
    Slot(SlotData& data, Bone& bone);
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;

    SlotData& getData() const { return mData; }
    Bone& getBone() const { return mBone; }
    Skeleton& getSkeleton() const { return mBone.getSkeleton(); }
    Color& getColor() { return mColor; }
    const Color& getColor() const { return mColor; }
    // Null when the slot shows nothing.
    Attachment* getAttachment() const { return mAttachment; }
    void setAttachment(Attachment* attachment) { mAttachment = attachment; }
    // The setup colour and the setup attachment, looked up through the skeleton's skins.
    void setToSetupPose();

private:
    SlotData& mData;
    Bone& mBone;
    Color mColor;
    Attachment* mAttachment = nullptr;
};

class Skeleton {
public:
    // Builds bones and slots in the setup pose; the data must outlive the skeleton.
    explicit Skeleton(SkeletonData* data);
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    SkeletonData* getData() const { return mData; }
    const std::vector<Bone*>& getBones() const { return mBoneList; }
    const std::vector<Slot*>& getSlots() const { return mSlotList; }
    // The slots in the order they are drawn, first at the back.
    std::vector<Slot*>& getDrawOrder() { return mDrawOrder; }
    const std::vector<Slot*>& getDrawOrder() const { return mDrawOrder; }
    Bone* getRootBone() const { return mBoneList.empty() ? nullptr : mBoneList[0]; }
    Bone* findBone(const std::string& name) const;
    Slot* findSlot(const std::string& name) const;

    // World transforms of every bone, parents first.
    void updateWorldTransform();
    void setToSetupPose();
    void setBonesToSetupPose();
    // Setup colours and attachments, and the setup draw order.
    void setSlotsToSetupPose();

    Skin* getSkin() const { return mSkin; }
    // Makes the skin current (null for none) and looks every shown attachment up again by name,
    // so slots show the new skin's attachment of the same name where it has one.
    void setSkin(Skin* skin);
    // By name; false (skin unchanged) when the data has no such skin.
    bool setSkin(const std::string& skinName);
    // The current skin's attachment of that slot and name, else the data's "default" skin's,
    // else null.
    Attachment* getAttachment(size_t slotIndex, const std::string& attachmentName) const;
    Attachment* getAttachment(const std::string& slotName, const std::string& attachmentName) const;
    // Shows the named attachment in the slot (an empty name shows none); false when the slot or
    // the attachment is unknown.
    bool setAttachment(const std::string& slotName, const std::string& attachmentName);

    Color& getColor() { return mColor; }
    // The root bone's parent frame: a position and a scale (a negative scale mirrors).
    float getX() const { return mX; }
    float getY() const { return mY; }
    void setX(float value) { mX = value; }
    void setY(float value) { mY = value; }
    void setPosition(float x, float y) {
        mX = x;
        mY = y;
    }
    float getScaleX() const { return mScaleX; }
    float getScaleY() const { return mScaleY; }
    void setScaleX(float value) { mScaleX = value; }
    void setScaleY(float value) { mScaleY = value; }

private:
    SkeletonData* mData;
    std::vector<std::unique_ptr<Bone>> mBones;
    std::vector<std::unique_ptr<Slot>> mSlots;
    std::vector<Bone*> mBoneList;
    std::vector<Slot*> mSlotList;
    std::vector<Slot*> mDrawOrder;
    Skin* mSkin = nullptr;
    Color mColor;
    float mX = 0.0f;
    float mY = 0.0f;
    float mScaleX = 1.0f;
    float mScaleY = 1.0f;
};

} // namespace ZEL::Platform::Skeleton
