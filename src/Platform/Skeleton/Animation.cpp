/*
 * Turns a time into bone and slot values. Animation::apply maps the track time into the animation
 * once and hands the result to its timelines in stored order; each timeline finds its keys around
 * that time and writes its one property on the skeleton. Alpha blends from whatever the skeleton
 * holds at that moment, so a caller that fades must set the starting pose first. Applying changes
 * only the skeleton, not the timelines. Target indices must exist in the skeleton's bone or slot
 * list.
 */
#include "Platform/Skeleton/Animation.h"

#include "Platform/Skeleton/Skeleton.h"

#include <algorithm>
#include <cmath>

namespace ZEL::Platform::Skeleton {
namespace {

// From 10 towards 30, alpha 0.25 gives 15; from alpha 1 on the target is returned as it is, free
// of rounding.
float Mix(float current, float target, float alpha) {
    return alpha >= 1.0f ? target : current + (target - current) * alpha;
}

} // namespace

bool CurveTimeline::sample(float time, float* out) const {
    if (mKeys.empty())
        return false;
    // Finds the first key strictly later than the time. With keys at 0, 1, 1 and 2, time 1 lands
    // on the key at 2, so the second key at 1 is in force.
    auto after = std::upper_bound(mKeys.begin(), mKeys.end(), time,
                                  [](float t, const Key& key) { return t < key.mTime; });
    if (after == mKeys.begin() || after == mKeys.end()) {
        const Key& held = after == mKeys.begin() ? mKeys.front() : mKeys.back();
        std::copy_n(held.mValues, mValueCount, out);
        return true;
    }
    const Key& from = *(after - 1);
    const Key& to = *after;
    if (from.mCurve == CurveType_Stepped) {
        std::copy_n(from.mValues, mValueCount, out);
        return true;
    }
    // Here from.mTime <= time < to.mTime, so the divisor is above zero. Keys at 1 and 3 with
    // values 10 and 20 give t = 0.25 and the value 12.5 at time 1.5.
    float t = (time - from.mTime) / (to.mTime - from.mTime);
    for (size_t i = 0; i < mValueCount; ++i)
        out[i] = from.mValues[i] + (to.mValues[i] - from.mValues[i]) * t;
    return true;
}

void RotateTimeline::apply(Skeleton& skeleton, float time, float alpha) const {
    float value = 0.0f;
    if (!sample(time, &value))
        return;
    Bone& bone = *skeleton.getBones()[getTargetIndex()];
    // With setup rotation 30 and a key of 15 the target is 45; from a current 30, alpha 0.5 gives
    // 37.5.
    bone.setRotation(Mix(bone.getRotation(), bone.getData().mRotation + value, alpha));
}

void RotateTimeline::setToSetupPose(Skeleton& skeleton) const {
    Bone& bone = *skeleton.getBones()[getTargetIndex()];
    bone.setRotation(bone.getData().mRotation);
}

void TranslateTimeline::apply(Skeleton& skeleton, float time, float alpha) const {
    float values[2];
    if (!sample(time, values))
        return;
    Bone& bone = *skeleton.getBones()[getTargetIndex()];
    bone.setX(Mix(bone.getX(), bone.getData().mX + values[0], alpha));
    bone.setY(Mix(bone.getY(), bone.getData().mY + values[1], alpha));
}

void TranslateTimeline::setToSetupPose(Skeleton& skeleton) const {
    Bone& bone = *skeleton.getBones()[getTargetIndex()];
    bone.setX(bone.getData().mX);
    bone.setY(bone.getData().mY);
}

void ScaleTimeline::apply(Skeleton& skeleton, float time, float alpha) const {
    float values[2];
    if (!sample(time, values))
        return;
    Bone& bone = *skeleton.getBones()[getTargetIndex()];
    // The key is a factor, so 1 means the setup scale: setup 2 with a key of 1.5 aims at 3.
    bone.setScaleX(Mix(bone.getScaleX(), bone.getData().mScaleX * values[0], alpha));
    bone.setScaleY(Mix(bone.getScaleY(), bone.getData().mScaleY * values[1], alpha));
}

void ScaleTimeline::setToSetupPose(Skeleton& skeleton) const {
    Bone& bone = *skeleton.getBones()[getTargetIndex()];
    bone.setScaleX(bone.getData().mScaleX);
    bone.setScaleY(bone.getData().mScaleY);
}

void ColorTimeline::apply(Skeleton& skeleton, float time, float alpha) const {
    float values[4];
    if (!sample(time, values))
        return;
    Color& color = skeleton.getSlots()[getTargetIndex()]->getColor();
    color.set(Mix(color.r, values[0], alpha), Mix(color.g, values[1], alpha), Mix(color.b, values[2], alpha),
              Mix(color.a, values[3], alpha));
}

void ColorTimeline::setToSetupPose(Skeleton& skeleton) const {
    Slot& slot = *skeleton.getSlots()[getTargetIndex()];
    slot.getColor() = slot.getData().mColor;
}

const AttachmentTimeline::Key* AttachmentTimeline::keyAt(float time) const {
    auto after = std::upper_bound(mKeys.begin(), mKeys.end(), time,
                                  [](float t, const Key& key) { return t < key.mTime; });
    // The key before the first later one is in force; a timeline without keys gives null too.
    return after == mKeys.begin() ? nullptr : &*(after - 1);
}

void AttachmentTimeline::apply(Skeleton& skeleton, float time, float alpha) const {
    // A name has no halfway value, so a weaker alpha leaves the slot showing what it has.
    if (alpha < 0.5f)
        return;
    Slot& slot = *skeleton.getSlots()[getTargetIndex()];
    const Key* key = keyAt(time);
    const std::string& name = key ? key->mName : slot.getData().mAttachmentName;
    slot.setAttachment(name.empty() ? nullptr : skeleton.getAttachment(getTargetIndex(), name));
}

void AttachmentTimeline::setToSetupPose(Skeleton& skeleton) const {
    Slot& slot = *skeleton.getSlots()[getTargetIndex()];
    const std::string& name = slot.getData().mAttachmentName;
    slot.setAttachment(name.empty() ? nullptr : skeleton.getAttachment(getTargetIndex(), name));
}

Animation::Animation(std::string name, std::vector<std::unique_ptr<Timeline>> timelines)
    : mName(std::move(name)), mTimelines(std::move(timelines)) {
    for (const auto& timeline : mTimelines) {
        mDuration = std::max(mDuration, timeline->getDuration());
        // The property is part of the pair, so a rotated bone 3 and a coloured slot 3 stay apart.
        mKeyed.insert({timeline->getProperty(), timeline->getTargetIndex()});
    }
}

bool Animation::hasTimeline(TimelineProperty property, int target) const {
    return mKeyed.count({property, target}) != 0;
}

void Animation::apply(Skeleton& skeleton, float time, bool loop, float alpha) const {
    float at = AnimationTime(time, mDuration, loop);
    for (const auto& timeline : mTimelines)
        timeline->apply(skeleton, at, alpha);
}

void Animation::setToSetupPose(Skeleton& skeleton) const {
    for (const auto& timeline : mTimelines)
        timeline->setToSetupPose(skeleton);
}

float Animation::AnimationTime(float trackTime, float duration, bool loop) {
    if (duration <= 0.0f)
        return 0.0f;
    if (!loop)
        return std::clamp(trackTime, 0.0f, duration);
    // fmod keeps the sign of the track time. With duration 2, time 5 gives 1, time -0.5 becomes
    // 1.5, and time 2 gives 0, the start.
    float time = std::fmod(trackTime, duration);
    if (time < 0.0f)
        time += duration;
    // A time a hair below zero wraps to the duration itself in float; that is the start again.
    return time >= duration ? 0.0f : time;
}

} // namespace ZEL::Platform::Skeleton
