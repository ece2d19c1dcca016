/*
 * Answers questions about a sound handle and releases the sound behind it. The public methods work
 * through Apply, which finds the system by id and then the sound by slot and generation, and
 * answers ERR_INVALID_HANDLE when either is gone.
 */
#include "Platform/Audio/Sound.h"

#include "Platform/Audio/Internal.h"
#include "Platform/Audio/System.h"

namespace ZEL::Platform::Audio {

// The API lock stays held while the action runs, so no other call can release the entry under it.
template <typename Action>
Result Sound::Apply(Action&& action) {
    std::lock_guard lock(ApiMutex());
    System* system = FindSystem(mSystem);
    System::SoundEntry* entry = system ? system->FindSound(mSlot, mGeneration) : nullptr;
    return entry ? action(*system, *entry) : Result::ERR_INVALID_HANDLE;
}

Result Sound::getLength(unsigned* length, TimeUnit unit) {
    if (!length)
        return Result::ERR_INVALID_PARAM;
    *length = 0;
    return Apply([&](System&, System::SoundEntry& entry) {
        *length = FromFrames(entry.data->frames, unit);
        return Result::OK;
    });
}

Result Sound::getMode(Mode* mode) {
    if (!mode)
        return Result::ERR_INVALID_PARAM;
    *mode = MODE_DEFAULT;
    return Apply([&](System&, System::SoundEntry& entry) {
        *mode = entry.mode;
        return Result::OK;
    });
}

Result Sound::release() {
    return Apply([&](System& system, System::SoundEntry&) {
        system.ReleaseSound(mSlot);
        return Result::OK;
    });
}

} // namespace ZEL::Platform::Audio
