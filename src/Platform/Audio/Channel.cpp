/*
 * Each call on a handle goes through Apply, which turns its three numbers into a live voice and
 * runs a small action on it under both locks. The actions only read or write the voice's fields;
 * the mixer acts on them when it next advances the voice. Getters refuse a null pointer and write
 * a resting value first, so a stale handle leaves a defined result.
 */
#include "Platform/Audio/Channel.h"

#include "Platform/Audio/Internal.h"
#include "Platform/Audio/System.h"

namespace ZEL::Platform::Audio {

template <typename Action>
Result Channel::Apply(Action&& action) {
    // The API lock comes first, as it keeps the system found below from going away before its
    // device lock is taken. The device lock then holds for the lookup and the action together, so
    // the voice cannot end between them.
    std::lock_guard lock(ApiMutex());
    System* system = FindSystem(mSystem);
    if (!system)
        return Result::ERR_INVALID_HANDLE;
    System::DeviceLock device(*system);
    // The slot alone is not enough, since slots are reused: ending a voice raises its generation,
    // and the handle's older number no longer matches.
    Voice* voice = system->FindVoice(mSlot, mGeneration);
    return voice ? action(*system, *voice) : Result::ERR_INVALID_HANDLE;
}

Result Channel::setVolume(float volume) {
    return Apply([&](System&, Voice& voice) {
        voice.volume = volume;
        return Result::OK;
    });
}

Result Channel::getVolume(float* volume) {
    if (!volume)
        return Result::ERR_INVALID_PARAM;
    *volume = 0.0f;
    return Apply([&](System&, Voice& voice) {
        *volume = voice.volume;
        return Result::OK;
    });
}

Result Channel::setPaused(bool paused) {
    return Apply([&](System&, Voice& voice) {
        voice.paused = paused;
        return Result::OK;
    });
}

Result Channel::getPaused(bool* paused) {
    if (!paused)
        return Result::ERR_INVALID_PARAM;
    *paused = false;
    return Apply([&](System&, Voice& voice) {
        *paused = voice.paused;
        return Result::OK;
    });
}

Result Channel::isPlaying(bool* playing) {
    if (!playing)
        return Result::ERR_INVALID_PARAM;
    *playing = false;
    return Apply([&](System&, Voice&) {
        *playing = true;
        return Result::OK;
    });
}

Result Channel::setLoopCount(int loopCount) {
    if (loopCount < -1)
        return Result::ERR_INVALID_PARAM;
    return Apply([&](System&, Voice& voice) {
        // Kept even for a sound that does not loop, where the mixer ignores it. The mixer counts a
        // positive value down, so getLoopCount gives the repeats still left.
        voice.loopCount = loopCount;
        return Result::OK;
    });
}

Result Channel::getLoopCount(int* loopCount) {
    if (!loopCount)
        return Result::ERR_INVALID_PARAM;
    *loopCount = 0;
    return Apply([&](System&, Voice& voice) {
        *loopCount = voice.loopCount;
        return Result::OK;
    });
}

Result Channel::setPosition(unsigned position, TimeUnit unit) {
    // In a sound of 44100 frames, 999 ms becomes frame 44056 and is accepted, while 1000 ms
    // becomes 44100, the end, and is refused. The position is then left unchanged.
    const uint64_t frame = ToFrames(position, unit);
    return Apply([&](System&, Voice& voice) {
        if (frame >= voice.data->frames)
            return Result::ERR_INVALID_POSITION;
        voice.position = static_cast<uint32_t>(frame);
        return Result::OK;
    });
}

Result Channel::getPosition(unsigned* position, TimeUnit unit) {
    if (!position)
        return Result::ERR_INVALID_PARAM;
    *position = 0;
    return Apply([&](System&, Voice& voice) {
        *position = FromFrames(voice.position, unit);
        return Result::OK;
    });
}

Result Channel::stop() {
    return Apply([&](System& system, Voice&) {
        // Runs under the locks Apply holds; ending the voice also makes this handle stale.
        system.mMixer.End(mSlot);
        return Result::OK;
    });
}

} // namespace ZEL::Platform::Audio
