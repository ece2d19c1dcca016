#pragma once
// What the mixer's files share and callers never see: the store that handles live in, the
// table from a handle's system number back to its system, the lock of the public calls, the
// diagnostic line and the conversion of positions between time units.
#include "Platform/Audio/AudioTypes.h"
#include "Platform/Audio/Decode.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace ZEL::Platform::Audio {

class System;

// Handles are made here and never freed, so a pointer a caller kept can always be called.
template <typename T>
struct HandleChunks {
    static T* Make(uint32_t system, uint32_t slot, uint32_t generation) {
        constexpr size_t kChunk = 1024;
        // Leaked on purpose: callers may call through a handle during static destruction.
        static auto* chunks = new std::vector<T*>();
        static size_t used = kChunk;
        if (used == kChunk) {
            chunks->push_back(new T[kChunk]);
            used = 0;
        }
        T* handle = &chunks->back()[used++];
        handle->mSystem = system;
        handle->mSlot = slot;
        handle->mGeneration = generation;
        return handle;
    }
};

// Held by every public call: one call at a time, and a system cannot go away under a handle.
std::mutex& ApiMutex();

// Numbers start at 1 and are never reused.
uint32_t RegisterSystem(System* system);
void UnregisterSystem(uint32_t id);
// The live system of that number, or null. Call with ApiMutex held.
System* FindSystem(uint32_t id);

// Writes one diagnostic line to the installed sink.
void Diagnose(const std::string& line);

// A position given in the unit, as frames at the mix rate.
inline uint64_t ToFrames(unsigned position, TimeUnit unit) {
    if (unit == TimeUnit::PCM)
        return position;
    // Rounded up, so that a position set in milliseconds reads back as the same number.
    return (static_cast<uint64_t>(position) * kMixRate + 999) / 1000;
}

// A position or length in frames at the mix rate, in the unit.
inline unsigned FromFrames(uint32_t frames, TimeUnit unit) {
    if (unit == TimeUnit::PCM)
        return frames;
    return static_cast<unsigned>(static_cast<uint64_t>(frames) * 1000 / kMixRate);
}

} // namespace ZEL::Platform::Audio
