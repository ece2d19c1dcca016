/*
 * Keeps a fixed set of voices and adds them up into interleaved stereo floats. Start takes a free
 * voice or ends one to make room, Mix moves each active, unpaused voice forward, and End frees a
 * voice when its sound runs out or is stopped. Sample data is borrowed, so it must outlive the
 * voices playing it. Positions count frames, not samples, for mono and stereo alike.
 */
#include "Platform/Audio/Mixer.h"

#include <algorithm>

namespace ZEL::Platform::Audio {
namespace {

constexpr float kSampleScale = 1.0f / 32768.0f;

float Gain(const Voice& voice) {
    // Negative and NaN volumes fail the comparison and count as silence; the stored value stays as
    // it was set.
    return voice.volume > 0.0f ? voice.volume : 0.0f;
}

// Adds to what earlier voices left in the buffer. The caller keeps frames within what remains of
// the sound, since nothing here checks the end.
void Accumulate(const Voice& voice, float* out, uint32_t frames, float gain) {
    const float scale = gain * kSampleScale;
    if (voice.data->channels == 1) {
        const int16_t* in = voice.data->samples.data() + voice.position;
        for (uint32_t i = 0; i < frames; ++i) {
            float s = in[i] * scale;
            out[2 * i] += s;
            out[2 * i + 1] += s;
        }
    } else {
        // A stereo frame is two samples, so the frame position is doubled.
        const int16_t* in = voice.data->samples.data() + 2 * static_cast<size_t>(voice.position);
        for (uint32_t i = 0; i < 2 * frames; ++i)
            out[i] += in[i] * scale;
    }
}

} // namespace

void Mixer::Reset(int voiceCount) {
    mVoices.assign(static_cast<size_t>(voiceCount), Voice{});
    mStarted = 0;
}

uint32_t Mixer::Start(const PcmData* data, uint32_t sound, bool loops, bool paused) {
    uint32_t chosen = 0;
    auto freeVoice = std::find_if(mVoices.begin(), mVoices.end(), [](const Voice& v) { return !v.active; });
    if (freeVoice != mVoices.end()) {
        chosen = static_cast<uint32_t>(freeVoice - mVoices.begin());
    } else {
        for (uint32_t i = 1; i < mVoices.size(); ++i) {
            const Voice& v = mVoices[i];
            const Voice& best = mVoices[chosen];
            // With none free, the quietest voice goes, and among equals the oldest: volumes 1, 0.2
            // and 0.2 started in that order give up the second. Paused voices are weighed by
            // volume like the others.
            if (Gain(v) < Gain(best) || (Gain(v) == Gain(best) && v.order < best.order))
                chosen = i;
        }
        // Ending it first raises its generation, so handles to the old sound do not reach the new
        // one.
        End(chosen);
    }
    Voice& voice = mVoices[chosen];
    voice.data = data;
    voice.sound = sound;
    voice.active = true;
    voice.paused = paused;
    voice.loops = loops;
    voice.loopCount = loops ? -1 : 0;
    voice.volume = 1.0f;
    voice.position = 0;
    voice.order = ++mStarted;
    return chosen;
}

void Mixer::End(uint32_t index) {
    Voice& voice = mVoices[index];
    // Ending twice must not raise the generation again.
    if (!voice.active)
        return;
    voice.active = false;
    voice.data = nullptr;
    ++voice.generation;
}

void Mixer::Mix(float* out, uint32_t frames) {
    if (out)
        std::fill(out, out + 2 * static_cast<size_t>(frames), 0.0f);
    for (uint32_t index = 0; index < mVoices.size(); ++index) {
        Voice& voice = mVoices[index];
        if (!voice.active || voice.paused)
            continue;
        if (!out) {
            // Nothing to hear: step straight to where the voice will be, however long the
            // stretch (hours without a device) and however short the sound.
            const uint64_t length = voice.data->frames;
            const uint64_t reach = static_cast<uint64_t>(voice.position) + frames;
            // How often the end is reached. With length 100, position 90 and 230 frames, reach is
            // 320 and ends is 3: a loop count of 5 drops to 2 and the position becomes 20, while a
            // loop count of 2 is used up and the voice ends.
            const uint64_t ends = reach / length;
            const bool repeats =
                voice.loops && (voice.loopCount < 0 || ends <= static_cast<uint64_t>(voice.loopCount));
            if (ends == 0 || repeats) {
                if (voice.loopCount > 0)
                    voice.loopCount -= static_cast<int>(ends);
                voice.position = static_cast<uint32_t>(reach % length);
            } else {
                End(index);
            }
            continue;
        }
        const float gain = Gain(voice);
        uint32_t done = 0;
        while (done < frames) {
            const uint32_t left = voice.data->frames - voice.position;
            // One piece runs to the sound's end or the block's, whichever is nearer: with 200
            // frames left and 512 wanted, a looping voice mixes 200, then 312 from the start.
            const uint32_t count = std::min(left, frames - done);
            // A silent voice skips only the adding; its position and loops still advance.
            if (gain > 0.0f)
                Accumulate(voice, out + 2 * static_cast<size_t>(done), count, gain);
            voice.position += count;
            done += count;
            if (voice.position < voice.data->frames)
                continue;
            if (voice.loops && voice.loopCount != 0) {
                if (voice.loopCount > 0)
                    --voice.loopCount;
                voice.position = 0;
            } else {
                End(index);
                break;
            }
        }
    }
    // Clamped once after all voices, so 0.8 + 0.7 - 0.6 gives 0.9; clamping after each voice would
    // give 0.4.
    if (out)
        for (size_t i = 0; i < 2 * static_cast<size_t>(frames); ++i)
            out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

} // namespace ZEL::Platform::Audio
