#pragma once
// The voices of a system and the one routine that advances them: shared by the device's
// callback, the clock that stands in when there is no device, and the tests' pump.
#include "Platform/Audio/Decode.h"

#include <cstdint>
#include <vector>

namespace ZEL::Platform::Audio {

struct Voice {
    const PcmData* data = nullptr;  // owned by the system's sound table while the voice is active
    uint32_t sound = 0;             // index of the sound in that table
    uint32_t generation = 1;        // raised whenever the voice ends, so older handles go stale
    bool active = false;
    bool paused = false;
    bool loops = false;             // the sound was made with MODE_LOOP_NORMAL
    int loopCount = 0;              // -1 forever, else passes still to repeat
    float volume = 1.0f;            // as the caller set it; negative mixes as silence
    uint32_t position = 0;          // in frames
    uint64_t order = 0;             // when it started, for choosing a voice to steal
};

class Mixer {
public:
    void Reset(int voiceCount);

    // A free voice, or when all are busy the quietest (the oldest among equals), ended first.
    // The returned voice is set up and active.
    uint32_t Start(const PcmData* data, uint32_t sound, bool loops, bool paused);
    void End(uint32_t index);

    // Advances every playing voice by the frames. When `out` is given it receives the mix as
    // interleaved stereo floats, clipped to [-1, 1].
    void Mix(float* out, uint32_t frames);

    std::vector<Voice>& Voices() { return mVoices; }

private:
    std::vector<Voice> mVoices;
    uint64_t mStarted = 0;
};

} // namespace ZEL::Platform::Audio
