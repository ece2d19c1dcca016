/*
 * Plays animations on numbered tracks, with queued followers, cross-fades and events for one
 * listener. update moves the times, ends finished fades and hands a track to its next entry; apply
 * then writes the resulting pose to a skeleton. Track changes only queue their events, and Drain
 * delivers them once the change is complete, so a listener may call back into the state. An entry
 * is retired in two steps: Dispose marks it, and a later update frees it. Animations that ended
 * are noted so that the next apply can undo what they keyed.
 */
#include "Platform/Skeleton/AnimationState.h"

#include "Platform/Skeleton/Skeleton.h"
#include "Platform/Skeleton/SkeletonData.h"

#include <algorithm>
#include <cmath>

namespace ZEL::Platform::Skeleton {

void AnimationStateData::setMix(const Animation* from, const Animation* to, float seconds) {
    // The pair is ordered: a time set from one animation to another does not serve the way back.
    // Setting it again replaces it.
    mMixes[{from, to}] = seconds;
}

bool AnimationStateData::setMix(const std::string& fromName, const std::string& toName, float seconds) {
    Animation* from = mSkeletonData ? mSkeletonData->findAnimation(fromName) : nullptr;
    Animation* to = mSkeletonData ? mSkeletonData->findAnimation(toName) : nullptr;
    if (!from || !to)
        return false;
    setMix(from, to, seconds);
    return true;
}

float AnimationStateData::getMix(const Animation* from, const Animation* to) const {
    auto found = mMixes.find({from, to});
    return found == mMixes.end() ? mDefaultMix : found->second;
}

float TrackEntry::getAnimationTime() const {
    return Animation::AnimationTime(mTrackTime, mAnimation->getDuration(), mLoop);
}

bool TrackEntry::isComplete() const {
    // Uses the unwrapped track time, so a looping entry still counts as complete in its later
    // passes.
    return mTrackTime >= mAnimation->getDuration();
}

AnimationState::AnimationState(AnimationStateData* data) : mData(data) {}

// Sends nothing: a state thrown away takes its entries with it unannounced.
AnimationState::~AnimationState() {
    *mAlive = false;
}

// The two kinds of listener exclude each other: setting either one, even to null, removes the
// other.
void AnimationState::setListener(AnimationStateListenerObject* listener) {
    mListenerObject = listener;
    mListenerFunction = nullptr;
}

void AnimationState::setListener(AnimationStateListener listener) {
    mListenerFunction = listener;
    mListenerObject = nullptr;
}

TrackEntry* AnimationState::getCurrent(size_t trackIndex) const {
    return trackIndex < mTracks.size() ? mTracks[trackIndex] : nullptr;
}

Animation* AnimationState::FindAnimation(const std::string& name) const {
    SkeletonData* skeletonData = mData ? mData->getSkeletonData() : nullptr;
    return skeletonData ? skeletonData->findAnimation(name) : nullptr;
}

TrackEntry* AnimationState::NewEntry(size_t trackIndex, Animation* animation, bool loop) {
    mEntries.push_back(std::unique_ptr<TrackEntry>(new TrackEntry(animation, trackIndex, loop)));
    return mEntries.back().get();
}

void AnimationState::Queue(EventType type, TrackEntry* entry) {
    mQueue.push_back({type, entry});
}

void AnimationState::Drain() {
    // A call made from within a listener stops here; the loop already running delivers the new
    // events after those ahead of them.
    if (mDraining)
        return;
    mDraining = true;
    // This copy keeps the flag readable after a callback has destroyed the state, whose destructor
    // sets it to false.
    std::shared_ptr<bool> alive = mAlive;
    while (!mQueue.empty()) {
        QueuedEvent event = mQueue.front();
        mQueue.pop_front();
        if (mListenerObject)
            mListenerObject->callback(this, event.mType, event.mEntry, nullptr);
        else if (mListenerFunction)
            mListenerFunction(this, event.mType, event.mEntry, nullptr);
        if (!*alive)
            return; // the callback destroyed this state; touch nothing of it
    }
    mDraining = false;
}

void AnimationState::Dispose(TrackEntry* entry) {
    entry->mDisposed = true;
    Queue(EventType_Dispose, entry);
}

// The source of an unfinished fade ends first, so its events come before this entry's. The
// animation's pointer is kept for the next apply, so the animation must live until then.
void AnimationState::End(TrackEntry* entry) {
    if (TrackEntry* from = entry->mMixingFrom) {
        entry->mMixingFrom = nullptr;
        End(from);
    }
    Queue(EventType_End, entry);
    // What it keyed goes back to the setup pose at the next apply, unless something else keys it.
    if (std::find(mToSetupPose.begin(), mToSetupPose.end(), entry->mAnimation) == mToSetupPose.end())
        mToSetupPose.push_back(entry->mAnimation);
    Dispose(entry);
}

// Waiting entries have not started, so they are announced with Dispose alone, without End.
void AnimationState::DropWaiting(TrackEntry* entry) {
    TrackEntry* next = entry->mNext;
    entry->mNext = nullptr;
    while (next) {
        TrackEntry* after = next->mNext;
        next->mNext = nullptr;
        Dispose(next);
        next = after;
    }
}

void AnimationState::MakeCurrent(size_t trackIndex, TrackEntry* entry) {
    if (trackIndex >= mTracks.size())
        mTracks.resize(trackIndex + 1, nullptr);
    if (TrackEntry* old = mTracks[trackIndex]) {
        Queue(EventType_Interrupt, old);
        // A fade has a single source: if the old entry was itself still fading in, its own source
        // ends now and no chain builds up.
        if (TrackEntry* older = old->mMixingFrom) {
            old->mMixingFrom = nullptr;
            End(older);
        }
        entry->mMixDuration = mData ? mData->getMix(old->mAnimation, entry->mAnimation) : 0.0f;
        // An old entry that was never applied has left no pose to fade from, so it ends at once
        // even when a mix time is set.
        if (entry->mMixDuration > 0.0f && old->mApplied) {
            entry->mMixingFrom = old;
            entry->mMixTime = 0.0f;
        } else {
            End(old);
        }
        DropWaiting(old);
    }
    mTracks[trackIndex] = entry;
    Queue(EventType_Start, entry);
}

TrackEntry* AnimationState::setAnimation(size_t trackIndex, Animation* animation, bool loop) {
    if (!animation)
        return nullptr;
    TrackEntry* entry = NewEntry(trackIndex, animation, loop);
    MakeCurrent(trackIndex, entry);
    Drain();
    return entry;
}

TrackEntry* AnimationState::setAnimation(size_t trackIndex, const std::string& animationName, bool loop) {
    return setAnimation(trackIndex, FindAnimation(animationName), loop);
}

TrackEntry* AnimationState::addAnimation(size_t trackIndex, Animation* animation, bool loop, float delay) {
    if (!animation)
        return nullptr;
    TrackEntry* last = getCurrent(trackIndex);
    TrackEntry* entry = NewEntry(trackIndex, animation, loop);
    if (!last) {
        // On an empty track the entry becomes current and its Start event goes out at once; apply
        // leaves it out until update has used up the delay.
        entry->mDelay = std::max(delay, 0.0f);
        MakeCurrent(trackIndex, entry);
        Drain();
        return entry;
    }
    while (last->mNext)
        last = last->mNext;
    // The delay is compared with the track time of the entry before it. Zero or less counts from
    // that entry's end: duration 2 with delay -0.5 gives 1.5.
    entry->mDelay = delay > 0.0f ? delay : last->mAnimation->getDuration() + delay;
    last->mNext = entry;
    return entry;
}

TrackEntry* AnimationState::addAnimation(size_t trackIndex, const std::string& animationName, bool loop, float delay) {
    return addAnimation(trackIndex, FindAnimation(animationName), loop, delay);
}

void AnimationState::clearTrack(size_t trackIndex) {
    TrackEntry* entry = getCurrent(trackIndex);
    if (!entry)
        return;
    mTracks[trackIndex] = nullptr;
    End(entry);
    DropWaiting(entry);
    Drain();
}

void AnimationState::clearTracks() {
    // Drained once at the end, so that a callback sees every track already empty.
    bool draining = mDraining;
    mDraining = true;
    for (size_t i = 0; i < mTracks.size(); ++i)
        clearTrack(i);
    // Restored, not cleared: when a listener made this call, the outer Drain is still at work and
    // must stay the only one delivering.
    mDraining = draining;
    Drain();
}

bool AnimationState::Completes(const TrackEntry& entry, float before, float after) {
    float duration = entry.mAnimation->getDuration();
    if (entry.mLoop) {
        if (duration <= 0.0f)
            return after > before;
        // With duration 2, a step from 3.9 to 4.1 goes from pass 1 to pass 2 and completes. A step
        // across several ends reports one completion.
        return std::floor(after / duration) > std::floor(before / duration);
    }
    // An entry that starts at or past its end has arrived there on its first update.
    return after >= duration && (before < duration || (!entry.mUpdated && after >= before));
}

void AnimationState::update(float delta) {
    // Disposed entries are freed only outside event delivery, since queued events and the running
    // listener may still hold pointers to them.
    if (!mDraining) {
        std::erase_if(mEntries, [](const std::unique_ptr<TrackEntry>& entry) { return entry->mDisposed; });
    }
    delta *= mTimeScale;
    for (size_t i = 0; i < mTracks.size(); ++i) {
        TrackEntry* entry = mTracks[i];
        if (!entry)
            continue;
        float step = delta * entry->mTimeScale;
        if (entry->mDelay > 0.0f) {
            entry->mDelay -= step;
            if (entry->mDelay > 0.0f)
                continue;
            // The part of the step left after the delay still plays: delay 0.3 with step 0.5
            // leaves 0.2.
            step = -entry->mDelay;
            entry->mDelay = 0.0f;
        }
        if (TrackEntry* from = entry->mMixingFrom) {
            from->mTrackTime += delta * from->mTimeScale;
            // The absolute value lets a fade finish when time runs backwards; the entry's own time
            // scale does not affect it.
            entry->mMixTime += std::fabs(delta);
            if (entry->mMixTime >= entry->mMixDuration) {
                entry->mMixingFrom = nullptr;
                End(from);
            }
        }
        float before = entry->mTrackTime;
        entry->mTrackTime += step;
        if (Completes(*entry, before, entry->mTrackTime))
            Queue(EventType_Complete, entry);
        entry->mUpdated = true;

        TrackEntry* next = entry->mNext;
        if (next && entry->mTrackTime >= next->mDelay) {
            // Unlinked first, or MakeCurrent would dispose of the next entry as one of the old
            // entry's waiting ones.
            entry->mNext = nullptr;
            // The overshoot carries over: at track time 2.1 with a delay of 2, the next entry
            // starts at 0.1.
            next->mTrackTime = entry->mTrackTime - next->mDelay;
            next->mDelay = 0.0f;
            MakeCurrent(i, next);
        }
    }
    Drain();
}

void AnimationState::ApplyEntry(Skeleton& skeleton, TrackEntry& entry) {
    TrackEntry* from = entry.mMixingFrom;
    if (!from) {
        entry.mAnimation->apply(skeleton, entry.mTrackTime, entry.mLoop, 1.0f);
        return;
    }
    // Both fade from the setup pose: what both key cross-fades, what only the old one keys
    // fades back to the setup pose, what only the new one keys fades in.
    float alpha = entry.mMixDuration > 0.0f ? std::min(1.0f, entry.mMixTime / entry.mMixDuration) : 1.0f;
    // Example at alpha 0.25 with a setup rotation of 0: if the old animation gives 40 and the new
    // one 80, the old is set in full and the new moves it to 50. If only the old one keys it, 0.75
    // of 40 leaves 30.
    from->mAnimation->setToSetupPose(skeleton);
    entry.mAnimation->setToSetupPose(skeleton);
    float fromTime = from->getAnimationTime();
    for (const auto& timeline : from->mAnimation->getTimelines()) {
        bool shared = entry.mAnimation->hasTimeline(timeline->getProperty(), timeline->getTargetIndex());
        timeline->apply(skeleton, fromTime, shared ? 1.0f : 1.0f - alpha);
    }
    entry.mAnimation->apply(skeleton, entry.mTrackTime, entry.mLoop, alpha);
}

bool AnimationState::apply(Skeleton& skeleton) {
    // Done before the tracks are applied, so a property that a playing animation also keys is
    // written again below.
    for (const Animation* animation : mToSetupPose)
        animation->setToSetupPose(skeleton);
    mToSetupPose.clear();
    bool applied = false;
    for (TrackEntry* entry : mTracks) {
        // A delayed entry is not marked as applied either, so replacing it starts no fade from it.
        if (!entry || entry->mDelay > 0.0f)
            continue;
        ApplyEntry(skeleton, *entry);
        entry->mApplied = true;
        applied = true;
    }
    return applied;
}

} // namespace ZEL::Platform::Skeleton
