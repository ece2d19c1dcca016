#pragma once
// A handle to a decoded sound of one system. Like channels, sound handles are never freed:
// after release (or the system's release) every call answers ERR_INVALID_HANDLE.
#include "Platform/Audio/AudioTypes.h"

#include <cstdint>

namespace ZEL::Platform::Audio {

class Sound {
public:
    Result getLength(unsigned* length, TimeUnit unit);
    Result getMode(Mode* mode);
    // Stops every channel playing the sound and frees its samples.
    Result release();

private:
    template <typename> friend struct HandleChunks;
    friend class System;
    Sound() = default;
    template <typename Action>
    Result Apply(Action&& action);
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    uint32_t mSystem = 0;
    uint32_t mSlot = 0;
    uint32_t mGeneration = 0;
};

} // namespace ZEL::Platform::Audio
