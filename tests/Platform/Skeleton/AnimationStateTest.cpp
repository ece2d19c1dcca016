/*
 * Plays small animations through an AnimationState and checks the events it sends, their order,
 * the track times and the resulting bone and slot values. The fixture builds the skeleton data,
 * the mix table and the state on top of each other and attaches a listener that logs what it
 * hears. Tests advance time with update and, where a pose matters, call apply on a skeleton of
 * their own. Several listeners call back into the state or destroy it, which pins down when events
 * are delivered.
 */
#include "SkeletonTestKit.h"

#include <gtest/gtest.h>

#include <functional>

namespace ZEL::TestKit {
namespace {

using enum Sk::EventType;

// "once" lasts 1 s, "loop" 0.5 s, "other" 2 s; all turn the arm.
const char* const kAnimations = R"({
    "once": {"bones": {"arm": {"rotate": [{"time": 0, "value": 0}, {"time": 1, "value": 100}]}}},
    "loop": {"bones": {"arm": {"rotate": [{"time": 0, "value": 0}, {"time": 0.5, "value": 50}]}}},
    "other": {"bones": {"arm": {"rotate": [{"time": 0, "value": 0}, {"time": 2, "value": -200}]},
                        "root": {"translate": [{"time": 0, "x": 0}, {"time": 2, "x": 20}]}}},
    "colour": {"slots": {"hand": {"color": [{"time": 0, "color": "ff000080"}],
                                  "attachment": [{"time": 0, "name": "fist"}]}}}
})";

class AnimationStateTest : public ::testing::Test {
protected:
    AnimationStateTest() : mData(TwoBoneSkeleton(kAnimations)), mStateData(mData.get()) {
        mState = std::make_unique<Sk::AnimationState>(&mStateData);
        mState->setListener(&mListener);
    }

    Sk::Animation* Find(const char* name) { return mData->findAnimation(name); }
    void Steps(int count, float delta) {
        for (int i = 0; i < count; ++i)
            mState->update(delta);
    }

    // The order of these members matters. The mix table is built from the data and the state from
    // the mix table, with the listener attached, and destruction in reverse takes the state down
    // before anything it points to.
    std::unique_ptr<Sk::SkeletonData> mData;
    Sk::AnimationStateData mStateData;
    RecordingListener mListener;
    std::unique_ptr<Sk::AnimationState> mState;
};

// Hears events through a function the test gives, after recording them.
class ActingListener : public RecordingListener {
public:
    void callback(Sk::AnimationState* state, Sk::EventType type, Sk::TrackEntry* entry, Sk::Event* event) override {
        // Recording comes first, so this event is in the log before anything the action causes,
        // and it stays there even if the action destroys the state.
        RecordingListener::callback(state, type, entry, event);
        // Calling an empty std::function throws, so a listener without an action just records.
        if (mAct)
            mAct(state, type, entry);
    }
    std::function<void(Sk::AnimationState*, Sk::EventType, Sk::TrackEntry*)> mAct;
};

TEST_F(AnimationStateTest, NonLoopingEntryCompletesOnceAtItsEnd) {
    Sk::TrackEntry* entry = mState->setAnimation(0, Find("once"), false);
    std::vector<size_t> heardAfter;
    for (int i = 0; i < 8; ++i) {
        mState->update(0.25f);
        heardAfter.push_back(mListener.mHeard.size());
    }
    EXPECT_EQ(mListener.mHeard, (std::vector<Heard>{{EventType_Start, "once"}, {EventType_Complete, "once"}}));
    // The count includes the Start sent by setAnimation. Track time reaches 1.0 at the fourth
    // step, which adds the Complete, and the four steps after that add nothing.
    EXPECT_EQ(heardAfter, (std::vector<size_t>{1, 1, 1, 2, 2, 2, 2, 2}));
    // Track time runs on past the end to 8 * 0.25 = 2, while the animation time is held at the
    // duration of 1.
    EXPECT_FLOAT_EQ(entry->getTrackTime(), 2.0f);
    EXPECT_FLOAT_EQ(entry->getAnimationTime(), 1.0f);
    EXPECT_TRUE(entry->isComplete());
    // A finished entry stays current until something replaces or clears it, so its last pose
    // remains on show.
    EXPECT_EQ(mState->getCurrent(0), entry);
}

TEST_F(AnimationStateTest, LoopingEntryCompletesAtEveryLoopEnd) {
    mState->setAnimation(0, Find("loop"), true);
    std::vector<size_t> heardAfter;
    for (int i = 0; i < 5; ++i) {
        mState->update(0.25f);
        heardAfter.push_back(mListener.mHeard.size());
    }
    // Track time goes 0.25, 0.5, 0.75, 1.0, 1.25. The loop ends at 0.5 and 1.0 are reached at
    // steps two and four, each adding one Complete to the initial Start.
    EXPECT_EQ(heardAfter, (std::vector<size_t>{1, 2, 2, 3, 3}));
    EXPECT_EQ(mListener.mHeard.back(), (Heard{EventType_Complete, "loop"}));
}

TEST_F(AnimationStateTest, OneLongStepOverSeveralLoopsCompletesOnce) {
    mState->setAnimation(0, Find("loop"), true);
    // This step passes the loop ends at 0.5, 1.0 and 1.5, yet a single Complete is sent. A
    // listener must not count loops by counting these events if steps can be long.
    mState->update(1.75f);
    EXPECT_EQ(mListener.mHeard, (std::vector<Heard>{{EventType_Start, "loop"}, {EventType_Complete, "loop"}}));
}

TEST_F(AnimationStateTest, ReplacedEntryIsInterruptedEndedAndDisposed) {
    mState->setAnimation(0, Find("loop"), true);
    mState->update(0.1f);
    Sk::TrackEntry* second = mState->setAnimation(0, Find("other"), false);
    // No mix time is set, so the old entry goes at once, and its whole farewell is sent before the
    // Start of the new one.
    EXPECT_EQ(mListener.mHeard, (std::vector<Heard>{{EventType_Start, "loop"},
                                                    {EventType_Interrupt, "loop"},
                                                    {EventType_End, "loop"},
                                                    {EventType_Dispose, "loop"},
                                                    {EventType_Start, "other"}}));
    EXPECT_EQ(mState->getCurrent(0), second);
    EXPECT_EQ(second->getTrackTime(), 0.0f);
}

TEST_F(AnimationStateTest, SetAnimationInsideACompleteCallbackTakesOverTheTrack) {
    // This local listener is gone before the fixture destroys the state, so the pattern relies on
    // the state sending nothing on destruction, which ThrowingTheStateAwaySendsNothing checks.
    ActingListener listener;
    Sk::TrackEntry* seenCurrent = nullptr;
    listener.mAct = [&](Sk::AnimationState* state, Sk::EventType type, Sk::TrackEntry* entry) {
        if (type == EventType_Complete && entry->getAnimation()->getName() == "once") {
            state->setAnimation(0, "loop", true);
            // The track has already changed hands when setAnimation returns, even though the
            // events about the change reach the listener later.
            seenCurrent = state->getCurrent(0);
            // The entry that completed is still readable while its own events are under way.
            EXPECT_EQ(entry->getAnimation()->getName(), "once");
        }
    };
    mState->setListener(&listener);
    mState->setAnimation(0, Find("once"), false);
    Steps(5, 0.25f);
    EXPECT_EQ(listener.mHeard, (std::vector<Heard>{{EventType_Start, "once"},
                                                   {EventType_Complete, "once"},
                                                   {EventType_Interrupt, "once"},
                                                   {EventType_End, "once"},
                                                   {EventType_Dispose, "once"},
                                                   {EventType_Start, "loop"}}));
    ASSERT_NE(seenCurrent, nullptr);
    EXPECT_EQ(mState->getCurrent(0), seenCurrent);
    EXPECT_EQ(seenCurrent->getAnimation()->getName(), "loop");
    // The fourth step reaches 1.0 exactly and starts the loop at zero. The fifth then moves it to
    // 0.25.
    EXPECT_FLOAT_EQ(seenCurrent->getTrackTime(), 0.25f);
}

TEST_F(AnimationStateTest, CallbackEventsFollowTheOnesAlreadyWaiting) {
    ActingListener listener;
    listener.mAct = [&](Sk::AnimationState* state, Sk::EventType type, Sk::TrackEntry* entry) {
        // The callback runs on End, while the Dispose of "loop" and the Start of "once" are still
        // waiting. Sending at once from inside the callback would put the Start of "colour" before
        // both, whereas the expected list has it last.
        if (type == EventType_End && entry->getAnimation()->getName() == "loop")
            state->setAnimation(1, "colour", false);
    };
    mState->setListener(&listener);
    mState->setAnimation(0, Find("loop"), true);
    mState->setAnimation(0, Find("once"), false);
    EXPECT_EQ(listener.mHeard, (std::vector<Heard>{{EventType_Start, "loop"},
                                                   {EventType_Interrupt, "loop"},
                                                   {EventType_End, "loop"},
                                                   {EventType_Dispose, "loop"},
                                                   {EventType_Start, "once"},
                                                   {EventType_Start, "colour"}}));
}

TEST_F(AnimationStateTest, ZeroTimeScaleFreezesTheEntry) {
    Sk::TrackEntry* entry = mState->setAnimation(0, Find("once"), false);
    entry->setTrackTime(0.5f);
    // The scale of the entry and the scale of the state both apply to a step, so either one at
    // zero stops time. The first round tests the entry's and the second the state's, with the
    // entry back at 1.
    entry->setTimeScale(0.0f);
    Steps(10, 0.25f);
    EXPECT_FLOAT_EQ(entry->getTrackTime(), 0.5f);
    mState->setTimeScale(0.0f);
    entry->setTimeScale(1.0f);
    Steps(10, 0.25f);
    EXPECT_FLOAT_EQ(entry->getTrackTime(), 0.5f);
    // The one event is the Start. Frozen time must not produce a Complete.
    EXPECT_EQ(mListener.mHeard.size(), 1u);
}

TEST_F(AnimationStateTest, ZeroDeltaAndZeroScaleNeverCompleteALoop) {
    mState->setAnimation(0, Find("loop"), true);
    // Track time 0 is itself a multiple of the loop length, so a test for loop ends that looked at
    // the position alone would fire here on each step.
    Steps(3, 0.0f);
    EXPECT_EQ(mListener.mHeard.size(), 1u);
}

TEST_F(AnimationStateTest, NegativeTimeScalePlaysBackAndHoldsTheFirstPose) {
    Sk::Skeleton skeleton(mData.get());
    Sk::TrackEntry* entry = mState->setAnimation(0, Find("once"), false);
    entry->setTrackTime(0.99f);
    // The step is scaled by -0.5: 0.99 - 0.5 = 0.49, which shows 49 degrees. The next step of 2
    // leads to 0.49 - 1 = -0.51.
    entry->setTimeScale(-0.5f);
    mState->update(1.0f);
    EXPECT_FLOAT_EQ(entry->getTrackTime(), 0.49f);
    mState->apply(skeleton);
    EXPECT_NEAR(skeleton.findBone("arm")->getRotation(), 49.0f, 1e-4f);
    mState->update(2.0f);
    EXPECT_FLOAT_EQ(entry->getTrackTime(), -0.51f);
    // Track time may go below zero, but an entry that does not loop shows its first pose there.
    // Running off the start is no completion, so the log still holds just the Start.
    EXPECT_FLOAT_EQ(entry->getAnimationTime(), 0.0f);
    mState->apply(skeleton);
    EXPECT_FLOAT_EQ(skeleton.findBone("arm")->getRotation(), 0.0f);
    EXPECT_EQ(mListener.mHeard.size(), 1u);
}

TEST_F(AnimationStateTest, NegativeStateDeltaWrapsALoopBackwardsWithoutCompleting) {
    Sk::TrackEntry* entry = mState->setAnimation(0, Find("loop"), true);
    mState->update(-0.125f);
    EXPECT_FLOAT_EQ(entry->getTrackTime(), -0.125f);
    // Negative track time wraps into the loop from its end: 0.5 - 0.125 = 0.375.
    EXPECT_FLOAT_EQ(entry->getAnimationTime(), 0.375f);
    // A full second back is exactly two loops of 0.5, so the track time of -1.125 shows the same
    // 0.375.
    mState->update(-1.0f);
    EXPECT_FLOAT_EQ(entry->getAnimationTime(), 0.375f);
    EXPECT_EQ(mListener.mHeard.size(), 1u);
}

TEST_F(AnimationStateTest, RewindingANonLoopingEntryLetsItCompleteAgain) {
    Sk::TrackEntry* entry = mState->setAnimation(0, Find("once"), false);
    mState->update(1.5f);
    // Setting the track time back re-arms the completion. The two half steps then reach 1.0 a
    // second time and send a second Complete.
    entry->setTrackTime(0.0f);
    mState->update(0.5f);
    mState->update(0.5f);
    EXPECT_EQ(mListener.mHeard, (std::vector<Heard>{{EventType_Start, "once"},
                                                    {EventType_Complete, "once"},
                                                    {EventType_Complete, "once"}}));
}

TEST_F(AnimationStateTest, TrackTimeSetEachFrameShowsThatTime) {
    Sk::Skeleton skeleton(mData.get());
    Sk::TrackEntry* entry = mState->setAnimation(0, Find("once"), false);
    const float fractions[] = {0.0f, 0.25f, 1.0f};
    for (float fraction : fractions) {
        // No update is called in this loop. apply must read the track time as it stands, so a
        // caller can scrub an animation by setting the time alone, for example 0.25 of 1 s for 25
        // degrees.
        entry->setTrackTime(entry->getAnimation()->getDuration() * fraction);
        mState->apply(skeleton);
        EXPECT_FLOAT_EQ(skeleton.findBone("arm")->getRotation(), 100.0f * fraction);
    }
}

TEST_F(AnimationStateTest, ThrowingTheStateAwaySendsNothing) {
    mState->setAnimation(0, Find("loop"), true);
    mState->setAnimation(1, Find("once"), false);
    // The Start events are dropped from the log so that whatever is found afterwards must come
    // from the destruction.
    mListener.mHeard.clear();
    mState.reset();
    EXPECT_TRUE(mListener.mHeard.empty());
}

TEST_F(AnimationStateTest, CallbackMayDestroyTheState) {
    ActingListener listener;
    listener.mAct = [&](Sk::AnimationState*, Sk::EventType type, Sk::TrackEntry*) {
        if (type == EventType_Complete)
            mState.reset();
    };
    mState->setListener(&listener);
    mState->setAnimation(0, Find("once"), false);
    mState->update(2.0f);
    EXPECT_EQ(mState, nullptr);
    EXPECT_EQ(listener.mHeard.back(), (Heard{EventType_Complete, "once"}));
}

TEST_F(AnimationStateTest, ClearTrackEndsTheEntryAndEmptiesTheTrack) {
    mState->setAnimation(0, Find("loop"), true);
    mState->addAnimation(0, Find("once"), false, 0.0f);
    mState->clearTrack(0);
    // Clearing is not replacing, so there is no Interrupt. The queued entry never started and
    // therefore gets a Dispose without an End.
    EXPECT_EQ(mListener.mHeard, (std::vector<Heard>{{EventType_Start, "loop"},
                                                    {EventType_End, "loop"},
                                                    {EventType_Dispose, "loop"},
                                                    {EventType_Dispose, "once"}}));
    EXPECT_EQ(mState->getCurrent(0), nullptr);
    Sk::Skeleton skeleton(mData.get());
    // apply reports whether any track had something to show, and here none is left.
    EXPECT_FALSE(mState->apply(skeleton));
}

TEST_F(AnimationStateTest, ClearTracksSendsAfterEveryTrackIsEmpty) {
    ActingListener listener;
    std::vector<bool> emptyWhenHeard;
    listener.mAct = [&](Sk::AnimationState* state, Sk::EventType, Sk::TrackEntry*) {
        emptyWhenHeard.push_back(!state->getCurrent(0) && !state->getCurrent(1));
    };
    mState->setAnimation(0, Find("loop"), true);
    mState->setAnimation(1, Find("once"), false);
    // The listener is attached after both animations are set, so their Start events are not
    // counted. What remains is one End and one Dispose for each of the two tracks.
    mState->setListener(&listener);
    mState->clearTracks();
    // All four callbacks find both tracks empty, so the events must be held back until the last
    // track is cleared. A callback can then start new animations without having them cleared by
    // the same call.
    EXPECT_EQ(emptyWhenHeard, (std::vector<bool>{true, true, true, true}));
}

TEST_F(AnimationStateTest, QueuedEntryStartsWhenThePreviousEnds) {
    mState->setAnimation(0, Find("once"), false);
    Sk::TrackEntry* next = mState->addAnimation(0, Find("loop"), true, 0.0f);
    // A delay of 0 asks for a start at the end of the previous entry, so it is turned into that
    // entry's duration of 1 s.
    EXPECT_FLOAT_EQ(next->getDelay(), 1.0f);
    mState->update(0.75f);
    EXPECT_EQ(mState->getCurrent(0)->getAnimation()->getName(), "once");
    mState->update(0.5f);
    EXPECT_EQ(mState->getCurrent(0), next);
    // The two steps add up to 1.25. The 0.25 left over after the delay goes to the new entry, so a
    // chain of animations loses no time at the joints.
    EXPECT_FLOAT_EQ(next->getTrackTime(), 0.25f);
    EXPECT_EQ(mListener.mHeard, (std::vector<Heard>{{EventType_Start, "once"},
                                                    {EventType_Complete, "once"},
                                                    {EventType_Interrupt, "once"},
                                                    {EventType_End, "once"},
                                                    {EventType_Dispose, "once"},
                                                    {EventType_Start, "loop"}}));
}

TEST_F(AnimationStateTest, EntryAddedToAnEmptyTrackWaitsItsDelay) {
    Sk::Skeleton skeleton(mData.get());
    Sk::TrackEntry* entry = mState->addAnimation(0, Find("once"), false, 0.5f);
    // With nothing before it the entry becomes current at once, but it shows nothing until its
    // delay has run out.
    EXPECT_EQ(mState->getCurrent(0), entry);
    mState->update(0.25f);
    EXPECT_FALSE(mState->apply(skeleton));
    mState->update(0.5f);
    // Of the 0.75 s that have passed, 0.5 went into the delay.
    EXPECT_FLOAT_EQ(entry->getTrackTime(), 0.25f);
    EXPECT_TRUE(mState->apply(skeleton));
}

TEST_F(AnimationStateTest, WhatAnEndedAnimationKeyedReturnsToTheSetupPose) {
    Sk::Skeleton skeleton(mData.get());
    mState->setAnimation(0, Find("other"), false);
    mState->update(1.0f);
    mState->apply(skeleton);
    EXPECT_FLOAT_EQ(skeleton.getRootBone()->getX(), 10.0f);
    mState->setAnimation(0, Find("once"), false);
    mState->update(0.5f);
    mState->apply(skeleton);
    // "once" has no keys for the root, so no timeline writes its x any more. The state has to put
    // back the setup value of 0 itself, or the 10 from the ended animation would stay.
    EXPECT_FLOAT_EQ(skeleton.getRootBone()->getX(), 0.0f);
    EXPECT_FLOAT_EQ(skeleton.findBone("arm")->getRotation(), 50.0f);
}

TEST_F(AnimationStateTest, HigherTracksApplyOverLowerOnes) {
    Sk::Skeleton skeleton(mData.get());
    mState->setAnimation(0, Find("once"), false);
    mState->setAnimation(1, Find("colour"), false);
    mState->update(0.5f);
    mState->apply(skeleton);
    Sk::Slot& hand = *skeleton.findSlot("hand");
    // "colour" on track 1 has no keys for the arm, so the rotation from track 0 shows through:
    // half of 100 degrees.
    EXPECT_FLOAT_EQ(skeleton.findBone("arm")->getRotation(), 50.0f);
    EXPECT_FLOAT_EQ(hand.getColor().g, 0.0f);
    EXPECT_EQ(hand.getAttachment()->getName(), "fist");
}

TEST_F(AnimationStateTest, CrossFadeBlendsAndEndsTheOldEntryWhenDone) {
    Sk::Skeleton skeleton(mData.get());
    mStateData.setMix(Find("once"), Find("other"), 0.5f);
    mState->setAnimation(0, Find("once"), false);
    mState->update(1.0f); // once holds 100 degrees
    // This apply is needed for the fade. An entry that was never applied is cut off instead, as
    // NoCrossFadeFromAnEntryNeverApplied shows.
    mState->apply(skeleton);
    mListener.mHeard.clear();
    Sk::TrackEntry* other = mState->setAnimation(0, Find("other"), false);
    EXPECT_EQ(other->getMixingFrom()->getAnimation()->getName(), "once");
    // During a fade the old entry is interrupted but not ended. Its End and Dispose come when the
    // fade is over.
    EXPECT_EQ(mListener.mHeard, (std::vector<Heard>{{EventType_Interrupt, "once"}, {EventType_Start, "other"}}));

    mState->update(0.25f); // halfway: other shows -25 degrees and x 2.5
    mState->apply(skeleton);
    // Halfway through the 0.5 s mix both weigh one half: (100 - 25) / 2 = 37.5. The old entry has
    // no keys for the root, so x blends from the setup value: (0 + 2.5) / 2 = 1.25.
    EXPECT_NEAR(skeleton.findBone("arm")->getRotation(), 37.5f, 1e-4f);
    EXPECT_NEAR(skeleton.getRootBone()->getX(), 1.25f, 1e-4f);

    mState->update(0.25f);
    EXPECT_EQ(mListener.mHeard.back(), (Heard{EventType_Dispose, "once"}));
    EXPECT_EQ(other->getMixingFrom(), nullptr);
    mState->apply(skeleton);
    // At 0.5 s "other" alone sets the arm, at a quarter of its -200 degrees.
    EXPECT_NEAR(skeleton.findBone("arm")->getRotation(), -50.0f, 1e-4f);
}

TEST_F(AnimationStateTest, NoCrossFadeFromAnEntryNeverApplied) {
    mStateData.setDefaultMix(0.5f);
    mState->setAnimation(0, Find("once"), false);
    Sk::TrackEntry* other = mState->setAnimation(0, Find("other"), false);
    EXPECT_EQ(other->getMixingFrom(), nullptr);
    // The first two events are the Start and Interrupt of "once". An End right after them means
    // that the default mix did not apply and the entry was dropped at once.
    EXPECT_EQ(mListener.mHeard[2], (Heard{EventType_End, "once"}));
}

TEST_F(AnimationStateTest, SetAnimationWithoutAnAnimationChangesNothing) {
    Sk::TrackEntry* entry = mState->setAnimation(0, Find("once"), false);
    EXPECT_EQ(mState->setAnimation(0, nullptr, true), nullptr);
    EXPECT_EQ(mState->setAnimation(0, "missing", true), nullptr);
    EXPECT_EQ(mState->getCurrent(0), entry);
    // Asking for a track beyond those in use gives null and is no error.
    EXPECT_EQ(mState->getCurrent(7), nullptr);
    EXPECT_EQ(mListener.mHeard.size(), 1u);
}

// A plain function listener has no object to keep its log in, so it writes through this pointer.
// HearType does not test it, so it must be set before the first event, and no event may be sent
// after it is reset.
std::vector<Sk::EventType>* gHeardTypes = nullptr;

void HearType(Sk::AnimationState*, Sk::EventType type, Sk::TrackEntry*, Sk::Event* event) {
    EXPECT_EQ(event, nullptr);
    gHeardTypes->push_back(type);
}

TEST_F(AnimationStateTest, ListenerFunctionReplacesTheListenerObject) {
    std::vector<Sk::EventType> types;
    gHeardTypes = &types;
    mState->setListener(&HearType);
    mState->setAnimation(0, Find("once"), false);
    mState->update(1.0f);
    gHeardTypes = nullptr;
    EXPECT_EQ(types, (std::vector<Sk::EventType>{EventType_Start, EventType_Complete}));
    EXPECT_TRUE(mListener.mHeard.empty());
}

} // namespace
} // namespace ZEL::TestKit
