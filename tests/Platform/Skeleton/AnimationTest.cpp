/*
 * Samples keyed animations at chosen times and compares the bone and slot values with ones worked
 * out by hand. The data is parsed from small JSON texts, and Animation::apply writes the sampled
 * values into a skeleton. The cases cover interpolation, stepped and doubled keys, offsets from
 * the setup pose, and the mapping of track time to animation time for looping and single play.
 */
#include "SkeletonTestKit.h"

#include <gtest/gtest.h>

namespace ZEL::TestKit {
namespace {

const char* const kKeys = R"({"a": {
    "bones": {"arm": {
        "rotate": [{"time": 0, "value": 0}, {"time": 1, "value": 90, "curve": "stepped"},
                   {"time": 2, "value": 180}, {"time": 3, "value": 0}],
        "translate": [{"time": 1, "x": 10, "y": -10}, {"time": 3, "x": 30, "y": 10}]}},
    "slots": {"hand": {
        "color": [{"time": 0, "color": "ffffff00"}, {"time": 2, "color": "ffffffff"}],
        "attachment": [{"time": 1, "name": "fist"}, {"time": 2.5, "name": null}]}}}})";

struct SampleCase {
    float time;
    float rotation;
    float x; // the arm's setup x is 10
    float y;
    float alpha;
    const char* attachment; // empty: none
};

// At 2.5 s the rotation is halfway from 180 to 0. The translation is three quarters of the way
// from its key at 1 s to the one at 3 s, so x = 10 + 20 * 0.75 = 25 plus the setup 10, and y = -10
// + 20 * 0.75 = 5.
const SampleCase kSamples[] = {
    {0.0f, 0.0f, 20.0f, -10.0f, 0.0f, "open"},   // before the first translate key: that key holds
    {0.5f, 45.0f, 20.0f, -10.0f, 0.25f, "open"}, // before the first attachment key: the setup one
    {1.0f, 90.0f, 20.0f, -10.0f, 0.5f, "fist"},
    {1.5f, 90.0f, 25.0f, -5.0f, 0.75f, "fist"}, // stepped: the earlier key holds
    {2.0f, 180.0f, 30.0f, 0.0f, 1.0f, "fist"},
    {2.5f, 90.0f, 35.0f, 5.0f, 1.0f, ""},
    {3.0f, 0.0f, 40.0f, 10.0f, 1.0f, ""},
    {7.0f, 0.0f, 40.0f, 10.0f, 1.0f, ""}, // after the end the last keys hold
};

TEST(Animation, TimelinesSampleAtAndBetweenKeys) {
    auto data = TwoBoneSkeleton(kKeys);
    ASSERT_NE(data, nullptr);
    Sk::Animation* animation = data->findAnimation("a");
    EXPECT_FLOAT_EQ(animation->getDuration(), 3.0f);
    for (const SampleCase& c : kSamples) {
        // A new skeleton for each sample keeps a value left by the previous time from hiding a
        // timeline that wrote nothing.
        Sk::Skeleton skeleton(data.get());
        animation->apply(skeleton, c.time, false);
        Sk::Bone& arm = *skeleton.findBone("arm");
        Sk::Slot& hand = *skeleton.findSlot("hand");
        EXPECT_NEAR(arm.getRotation(), c.rotation, 1e-4f) << "at " << c.time;
        EXPECT_NEAR(arm.getX(), c.x, 1e-4f) << "at " << c.time;
        EXPECT_NEAR(arm.getY(), c.y, 1e-4f) << "at " << c.time;
        EXPECT_NEAR(hand.getColor().a, c.alpha, 1e-6f) << "at " << c.time;
        EXPECT_EQ(hand.getColor().r, 1.0f);
        EXPECT_EQ(hand.getAttachment() ? hand.getAttachment()->getName() : "", c.attachment) << "at " << c.time;
    }
}

TEST(Animation, KeysOnOneTimeTakeTheLaterFromThatTimeOn) {
    auto data = TwoBoneSkeleton(R"({"a": {"bones": {"arm": {"rotate": [
        {"time": 0, "value": 0}, {"time": 1, "value": 10}, {"time": 1, "value": 50}, {"time": 2, "value": 100}]}}}})");
    ASSERT_NE(data, nullptr);
    Sk::Skeleton skeleton(data.get());
    const float times[] = {0.5f, 1.0f, 1.5f};
    // Two keys share the time 1. Below it the value runs towards the first, 10, giving 5 at 0.5 s.
    // From it on the second counts, so 1.5 s lies halfway between 50 and 100.
    const float rotations[] = {5.0f, 50.0f, 75.0f};
    for (int i = 0; i < 3; ++i) {
        data->findAnimation("a")->apply(skeleton, times[i], false);
        EXPECT_FLOAT_EQ(skeleton.findBone("arm")->getRotation(), rotations[i]) << times[i];
    }
}

TEST(Animation, BoneValuesAreOffsetsFromTheSetupPose) {
    auto data = ReadSkeleton(R"({
        "bones": [{"name": "root", "x": 5, "y": 6, "rotation": 30, "scaleX": 2, "scaleY": 3}], "slots": [],
        "animations": {"a": {"bones": {"root": {"rotate": [{"value": 15}], "translate": [{"x": 1, "y": -1}],
                                                 "scale": [{"x": 0.5, "y": 2}]}}}}})");
    ASSERT_NE(data, nullptr);
    Sk::Skeleton skeleton(data.get());
    data->findAnimation("a")->apply(skeleton, 0.0f, false);
    Sk::Bone& root = *skeleton.getRootBone();
    // Rotation and translation are added to the setup values, 30 + 15 and 5 + 1, while scale is
    // multiplied, 2 * 0.5 and 3 * 2. The keys give no time and count as time 0.
    EXPECT_FLOAT_EQ(root.getRotation(), 45.0f);
    EXPECT_FLOAT_EQ(root.getX(), 6.0f);
    EXPECT_FLOAT_EQ(root.getY(), 5.0f);
    EXPECT_FLOAT_EQ(root.getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(root.getScaleY(), 6.0f);
}

struct TimeCase {
    float trackTime;
    bool loop;
    float shown;
};

// Duration 2.
const TimeCase kTimes[] = {
    {0.5f, true, 0.5f},  {2.5f, true, 0.5f},  {4.0f, true, 0.0f},  {2.0f, true, 0.0f}, {-0.5f, true, 1.5f},
    {-2.0f, true, 0.0f}, {-4.5f, true, 1.5f}, {0.5f, false, 0.5f}, {2.0f, false, 2.0f}, {2.5f, false, 2.0f},
    {-0.5f, false, 0.0f},
};

TEST(Animation, LoopingWrapsAndOnceClamps) {
    // Looping wraps the end to the start, so 2.0 shows 0, and lifts negative times by whole
    // durations: -4.5 + 3 * 2 = 1.5. Playing once clamps to the range 0 to 2, and there 2.0 itself
    // shows the last pose.
    for (const TimeCase& c : kTimes)
        EXPECT_FLOAT_EQ(Sk::Animation::AnimationTime(c.trackTime, 2.0f, c.loop), c.shown)
            << c.trackTime << (c.loop ? " looping" : " once");
    // An animation with a single pose has duration 0. Wrapping by it would be a division by zero
    // and give NaN, so the answer must be 0 both ways.
    EXPECT_EQ(Sk::Animation::AnimationTime(3.0f, 0.0f, true), 0.0f);
    EXPECT_EQ(Sk::Animation::AnimationTime(3.0f, 0.0f, false), 0.0f);
}

TEST(Animation, ApplyShowsTheWrappedOrHeldTime) {
    auto data = TwoBoneSkeleton(R"({"a": {"bones": {"arm": {"rotate": [{"time": 0, "value": 0}, {"time": 2, "value": 100}]}}}})");
    ASSERT_NE(data, nullptr);
    Sk::Skeleton skeleton(data.get());
    Sk::Animation* animation = data->findAnimation("a");
    // Looping turns 2.5 into 0.5 and shows 25 degrees, and -0.5 becomes 1.5 for 75. The skeleton
    // is shared, so this also shows that apply replaces the rotation and does not add to it.
    animation->apply(skeleton, 2.5f, true);
    EXPECT_FLOAT_EQ(skeleton.findBone("arm")->getRotation(), 25.0f);
    animation->apply(skeleton, 2.5f, false);
    EXPECT_FLOAT_EQ(skeleton.findBone("arm")->getRotation(), 100.0f);
    animation->apply(skeleton, -0.5f, true);
    EXPECT_FLOAT_EQ(skeleton.findBone("arm")->getRotation(), 75.0f);
}

} // namespace
} // namespace ZEL::TestKit
