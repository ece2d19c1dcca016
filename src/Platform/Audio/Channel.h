#pragma once
// A handle to one start of a sound. Callers hold it as a plain pointer for as long as they
// like: handles are never freed, and each remembers which start it names, so once that start
// has ended, been stopped or had its voice taken by a newer one, every call answers
// ERR_INVALID_HANDLE (getters also write "not playing" values) and changes nothing.
#include "Platform/Audio/AudioTypes.h"

#include <cstdint>

namespace ZEL::Platform::Audio {

class Channel {
public:
    // Any value is kept as given and read back by getVolume; above 1 amplifies, 0 or less is silent.
    Result setVolume(float volume);
    Result getVolume(float* volume);
    // A paused channel keeps its voice and position and still counts as playing.
    Result setPaused(bool paused);
    Result getPaused(bool* paused);
    // True from the start until the sound has ended or the channel was stopped or stolen.
    Result isPlaying(bool* playing);
    // -1 repeats forever, 0 plays to the end once more, n repeats n more times. Only sounds made
    // with MODE_LOOP_NORMAL repeat; they start at -1, others at 0.
    Result setLoopCount(int loopCount);
    Result getLoopCount(int* loopCount);
    // Position within the sound; ERR_INVALID_POSITION at or past its end.
    Result setPosition(unsigned position, TimeUnit unit);
    Result getPosition(unsigned* position, TimeUnit unit);
    // Ends the channel; its voice is free for the next start.
    Result stop();

private:
    template <typename> friend struct HandleChunks;
    friend class System;
    Channel() = default;
    // Runs the action on the voice this handle names, with the device held; a stale handle
    // reaches nothing and gives ERR_INVALID_HANDLE.
    template <typename Action>
    Result Apply(Action&& action);
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;

    uint32_t mSystem = 0;
    uint32_t mSlot = 0;
    uint32_t mGeneration = 0;
};

} // namespace ZEL::Platform::Audio
