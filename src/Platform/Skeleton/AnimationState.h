#pragma once
// Plays animations on a skeleton: numbered tracks, each with a current entry (an animation with
// its own time, speed and loop flag), entries waiting behind it, cross-fades between entries, and
// a listener told when entries start, are interrupted, end, complete and are disposed of.
//
// Events, for a listener object or a listener function (one at a time):
//   Start      an entry became its track's current entry
//   Interrupt  another entry took its place
//   End        it stopped being applied: replaced without a cross-fade, at the end of the
//              cross-fade out of it, or its track was cleared
//   Complete   update moved its track time past the end of the animation: for a looping entry
//              whenever a new loop begins (going forwards), for a non-looping one when it
//              reaches the end (once, unless its time is set back and it reaches the end again)
//   Dispose    the runtime lets go of it (after End, or for an entry that never started)
//   Event      never sent: our skeleton files hold no user events
// Events are sent in order at the end of the call that caused them (update, setAnimation,
// addAnimation, clearTrack, clearTracks). A callback may call any of those: the events they
// cause are sent after the ones already waiting. A callback may even destroy the state.
// Destroying a state sends nothing. An entry stays valid until the next update after its
// Dispose event.
#include "Platform/Skeleton/Animation.h"

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ZEL::Platform::Skeleton {

class AnimationState;
class Skeleton;
class SkeletonData;
class TrackEntry;

enum EventType {
    EventType_Start,
    EventType_Interrupt,
    EventType_End,
    EventType_Complete,
    EventType_Dispose,
    EventType_Event
};
// Listeners compare these numbers, not only the names.
static_assert(EventType_End == 2 && EventType_Complete == 3);

// A user event keyed in an animation; kept so that callbacks have the usual shape.
class Event {
public:
    std::string mName;
    float mTime = 0.0f;
    int mInt = 0;
    float mFloat = 0.0f;
    std::string mString;
};

class AnimationStateListenerObject {
public:
    virtual ~AnimationStateListenerObject() = default;
    // `event` is null for every type but EventType_Event.
    virtual void callback(AnimationState* state, EventType type, TrackEntry* entry, Event* event) = 0;
};

using AnimationStateListener = void (*)(AnimationState* state, EventType type, TrackEntry* entry, Event* event);

// Cross-fade durations between pairs of animations of one skeleton.
class AnimationStateData {
public:
    // The skeleton data is borrowed.
    explicit AnimationStateData(SkeletonData* skeletonData) : mSkeletonData(skeletonData) {}

    SkeletonData* getSkeletonData() const { return mSkeletonData; }
    // Seconds for pairs without a duration of their own; 0 (cut at once) unless set.
    float getDefaultMix() const { return mDefaultMix; }
    void setDefaultMix(float seconds) { mDefaultMix = seconds; }
    void setMix(const Animation* from, const Animation* to, float seconds);
    // False (nothing set) when either animation is not in the skeleton data.
    bool setMix(const std::string& fromName, const std::string& toName, float seconds);
    float getMix(const Animation* from, const Animation* to) const;

private:
    SkeletonData* mSkeletonData;
    float mDefaultMix = 0.0f;
    std::map<std::pair<const Animation*, const Animation*>, float> mMixes;
};

class TrackEntry {
public:
    TrackEntry(const TrackEntry&) = delete;
    TrackEntry& operator=(const TrackEntry&) = delete;

    Animation* getAnimation() const { return mAnimation; }
    size_t getTrackIndex() const { return mTrackIndex; }
    bool getLoop() const { return mLoop; }
    void setLoop(bool loop) { mLoop = loop; }
    // Seconds since the entry started, scaled by the time scales; may be set freely, also below
    // zero or beyond the animation's duration.
    float getTrackTime() const { return mTrackTime; }
    void setTrackTime(float seconds) { mTrackTime = seconds; }
    // Multiplies the state's update time for this entry; 0 freezes it, below 0 plays it backwards.
    float getTimeScale() const { return mTimeScale; }
    void setTimeScale(float scale) { mTimeScale = scale; }
    // For an entry waiting behind another: the earlier entry's track time at which it starts.
    // For a current entry that has not started yet: the track time still to wait.
    float getDelay() const { return mDelay; }
    void setDelay(float seconds) { mDelay = seconds; }
    // The time within the animation that is shown: the track time wrapped when looping, held
    // within 0 .. duration otherwise.
    float getAnimationTime() const;
    // True once the track time has reached the animation's duration.
    bool isComplete() const;
    // Seconds to cross-fade from the entry it replaced; taken from the state data when made.
    float getMixDuration() const { return mMixDuration; }
    void setMixDuration(float seconds) { mMixDuration = seconds; }
    float getMixTime() const { return mMixTime; }
    // The entry being faded out under this one, or null.
    TrackEntry* getMixingFrom() const { return mMixingFrom; }
    // The entry waiting to follow this one, or null.
    TrackEntry* getNext() const { return mNext; }

private:
    friend class AnimationState;
    TrackEntry(Animation* animation, size_t trackIndex, bool loop)
        : mAnimation(animation), mTrackIndex(trackIndex), mLoop(loop) {}

    Animation* mAnimation;
    size_t mTrackIndex;
    bool mLoop;
    float mTrackTime = 0.0f;
    float mTimeScale = 1.0f;
    float mDelay = 0.0f;
    float mMixDuration = 0.0f;
    float mMixTime = 0.0f;
    TrackEntry* mMixingFrom = nullptr;
    TrackEntry* mNext = nullptr;
    bool mUpdated = false;
    bool mApplied = false;
    bool mDisposed = false;
};

class AnimationState {
public:
    // The state data is borrowed and must outlive the state.
    explicit AnimationState(AnimationStateData* data);
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    // Advances every track by `delta` seconds times the state's time scale (times each entry's
    // own); `delta` may be 0 or below 0. Starts waiting entries whose time has come.
    void update(float delta);
    // Poses the skeleton from every track, lowest first; false when no track had an entry to
    // apply. The world transforms are left to the caller.
    bool apply(Skeleton& skeleton);

    // Makes a new entry the track's current one at once, replacing (and cross-fading from, when
    // the state data gives the pair a mix) the entry there and dropping those waiting behind it.
    // Null, and nothing changed, without an animation.
    TrackEntry* setAnimation(size_t trackIndex, Animation* animation, bool loop);
    TrackEntry* setAnimation(size_t trackIndex, const std::string& animationName, bool loop);
    // Queues a new entry behind the last one of the track. It starts when that entry's track time
    // reaches `delay`; a delay of 0 or less is counted from the end of that entry's animation
    // (its duration plus the delay). On an empty track it becomes current at once and waits
    // `delay` seconds before it plays.
    TrackEntry* addAnimation(size_t trackIndex, Animation* animation, bool loop, float delay);
    TrackEntry* addAnimation(size_t trackIndex, const std::string& animationName, bool loop, float delay);
    // Ends the track's entries and leaves it empty.
    void clearTrack(size_t trackIndex);
    void clearTracks();

    // The track's current entry, or null.
    TrackEntry* getCurrent(size_t trackIndex) const;
    // The current entry of each track by index, null for empty tracks.
    const std::vector<TrackEntry*>& getTracks() const { return mTracks; }
    AnimationStateData* getData() const { return mData; }
    float getTimeScale() const { return mTimeScale; }
    void setTimeScale(float scale) { mTimeScale = scale; }

    // The object that hears every event from now on (null for none); replaces a listener function.
    void setListener(AnimationStateListenerObject* listener);
    // The function that hears every event from now on; replaces a listener object.
    void setListener(AnimationStateListener listener);

private:
    // The state data's animation of that name, or null.
    Animation* FindAnimation(const std::string& name) const;
    TrackEntry* NewEntry(size_t trackIndex, Animation* animation, bool loop);
    void Queue(EventType type, TrackEntry* entry);
    void Drain();
    void Dispose(TrackEntry* entry);
    void End(TrackEntry* entry);
    void DropWaiting(TrackEntry* entry);
    void MakeCurrent(size_t trackIndex, TrackEntry* entry);
    void ApplyEntry(Skeleton& skeleton, TrackEntry& entry);
    static bool Completes(const TrackEntry& entry, float before, float after);

    struct QueuedEvent {
        EventType mType;
        TrackEntry* mEntry;
    };

    AnimationStateData* mData;
    std::vector<TrackEntry*> mTracks;
    std::vector<std::unique_ptr<TrackEntry>> mEntries;
    std::deque<QueuedEvent> mQueue;
    std::vector<const Animation*> mToSetupPose;
    AnimationStateListenerObject* mListenerObject = nullptr;
    AnimationStateListener mListenerFunction = nullptr;
    float mTimeScale = 1.0f;
    bool mDraining = false;
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

} // namespace ZEL::Platform::Skeleton
