#pragma once
// Animations: named sets of timelines, each keying one property of one bone or slot over time.
// Bone values are offsets from the setup pose (rotation and translation added, scale
// multiplied); slot colours and attachments are absolute.
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace ZEL::Platform::Skeleton {

class Skeleton;

enum TimelineProperty {
    TimelineProperty_Rotate,
    TimelineProperty_Translate,
    TimelineProperty_Scale,
    TimelineProperty_Color,
    TimelineProperty_Attachment
};

// How a key moves on to the next one.
enum CurveType { CurveType_Linear, CurveType_Stepped };

class Timeline {
public:
    virtual ~Timeline() = default;

    TimelineProperty getProperty() const { return mProperty; }
    // The bone index for rotate, translate and scale timelines; the slot index otherwise.
    int getTargetIndex() const { return mTarget; }
    // The time of the last key.
    virtual float getDuration() const = 0;
    // Sets the property to its value at `time`; alpha below 1 moves the current value only
    // that far towards it (attachments change from alpha 0.5 on).
    virtual void apply(Skeleton& skeleton, float time, float alpha) const = 0;
    // Puts the property back to the setup pose.
    virtual void setToSetupPose(Skeleton& skeleton) const = 0;

protected:
    Timeline(TimelineProperty property, int target) : mProperty(property), mTarget(target) {}

private:
    TimelineProperty mProperty;
    int mTarget;
};

// Keys of one to four numbers. Before the first key the first key's values hold, after the last
// the last's; between two keys the values move linearly, or stay at the earlier key's when that
// key is stepped.
class CurveTimeline : public Timeline {
public:
    struct Key {
        float mTime = 0.0f;
        float mValues[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        CurveType mCurve = CurveType_Linear;
    };

    size_t getValueCount() const { return mValueCount; }
    const std::vector<Key>& getKeys() const { return mKeys; }
    // Keys must come in time order (equal times allowed: the later key wins from that time on).
    void addKey(const Key& key) { mKeys.push_back(key); }
    float getDuration() const override { return mKeys.empty() ? 0.0f : mKeys.back().mTime; }
    // The values at `time` into out[0 .. getValueCount()); false (out untouched) without keys.
    bool sample(float time, float* out) const;

protected:
    CurveTimeline(TimelineProperty property, int target, size_t valueCount)
        : Timeline(property, target), mValueCount(valueCount) {}

private:
    size_t mValueCount;
    std::vector<Key> mKeys;
};

// Degrees added to the bone's setup rotation.
class RotateTimeline : public CurveTimeline {
public:
    explicit RotateTimeline(int boneIndex) : CurveTimeline(TimelineProperty_Rotate, boneIndex, 1) {}
    void apply(Skeleton& skeleton, float time, float alpha) const override;
    void setToSetupPose(Skeleton& skeleton) const override;
};

// x, y added to the bone's setup position.
class TranslateTimeline : public CurveTimeline {
public:
    explicit TranslateTimeline(int boneIndex) : CurveTimeline(TimelineProperty_Translate, boneIndex, 2) {}
    void apply(Skeleton& skeleton, float time, float alpha) const override;
    void setToSetupPose(Skeleton& skeleton) const override;
};

// x, y multiplying the bone's setup scale.
class ScaleTimeline : public CurveTimeline {
public:
    explicit ScaleTimeline(int boneIndex) : CurveTimeline(TimelineProperty_Scale, boneIndex, 2) {}
    void apply(Skeleton& skeleton, float time, float alpha) const override;
    void setToSetupPose(Skeleton& skeleton) const override;
};

// The slot's colour r, g, b, a.
class ColorTimeline : public CurveTimeline {
public:
    explicit ColorTimeline(int slotIndex) : CurveTimeline(TimelineProperty_Color, slotIndex, 4) {}
    void apply(Skeleton& skeleton, float time, float alpha) const override;
    void setToSetupPose(Skeleton& skeleton) const override;
};

// The slot's attachment by name; an empty name shows none. Before the first key the slot shows
// its setup attachment.
class AttachmentTimeline : public Timeline {
public:
    struct Key {
        float mTime = 0.0f;
        std::string mName;
    };

    explicit AttachmentTimeline(int slotIndex) : Timeline(TimelineProperty_Attachment, slotIndex) {}
    const std::vector<Key>& getKeys() const { return mKeys; }
    void addKey(Key key) { mKeys.push_back(std::move(key)); }
    float getDuration() const override { return mKeys.empty() ? 0.0f : mKeys.back().mTime; }
    // The key in force at `time`, or null before the first.
    const Key* keyAt(float time) const;
    void apply(Skeleton& skeleton, float time, float alpha) const override;
    void setToSetupPose(Skeleton& skeleton) const override;

private:
    std::vector<Key> mKeys;
};

class Animation {
public:
    // The duration is the time of the latest key of any timeline.
    Animation(std::string name, std::vector<std::unique_ptr<Timeline>> timelines);
    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;

    const std::string& getName() const { return mName; }
    // Seconds.
    float getDuration() const { return mDuration; }
    const std::vector<std::unique_ptr<Timeline>>& getTimelines() const { return mTimelines; }
    bool hasTimeline(TimelineProperty property, int target) const;

    // Poses the skeleton's keyed properties at `time`, wrapped into the duration when looping and
    // held within 0 .. duration otherwise.
    void apply(Skeleton& skeleton, float time, bool loop, float alpha = 1.0f) const;
    // Puts every property that this animation keys back to the setup pose.
    void setToSetupPose(Skeleton& skeleton) const;

    // The time within the animation for a track time: wrapped when looping (negative times wrap
    // from the end), held within 0 .. duration otherwise.
    static float AnimationTime(float trackTime, float duration, bool loop);

private:
    std::string mName;
    std::vector<std::unique_ptr<Timeline>> mTimelines;
    std::set<std::pair<int, int>> mKeyed;
    float mDuration = 0.0f;
};

} // namespace ZEL::Platform::Skeleton
