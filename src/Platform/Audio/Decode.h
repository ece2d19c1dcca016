#pragma once
// Sound files decoded once, when a sound is created, into the mixer's one sample format:
// 16-bit samples at the mixer's rate, mono or stereo as the file is.
#include "Platform/Audio/AudioTypes.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ZEL::Platform::Audio {

// Every sound is resampled to this rate, and the device plays at it.
constexpr int kMixRate = 44100;

// No sound the game plays comes near these: a larger file is not read, a longer sound is not
// decoded, so a damaged header cannot ask for gigabytes of samples.
constexpr size_t kMaxSoundFileBytes = size_t(64) << 20;
constexpr int kMaxSoundSeconds = 10 * 60;

// True when `frames` at `rate` last no longer than kMaxSoundSeconds.
inline bool WithinSoundLength(uint64_t frames, int rate) {
    return rate > 0 && frames <= static_cast<uint64_t>(kMaxSoundSeconds) * static_cast<uint64_t>(rate);
}

struct PcmData {
    std::vector<int16_t> samples;  // interleaved, `channels` per frame
    int channels = 0;              // 1 or 2
    uint32_t frames = 0;
};

// A file's audio as its decoder gives it: interleaved samples in [-1, 1] at the file's rate.
struct DecodedAudio {
    std::vector<float> samples;
    int channels = 0;
    int rate = 0;
};

// Parses RIFF/WAVE bytes (PCM 8, 16, 24 and 32 bits, float 32 and 64 bits; mono or stereo).
// On failure returns false with the reason; a data chunk cut short is read as far as it goes,
// with a note in `warning`.
bool DecodeWav(std::string_view bytes, DecodedAudio& out, std::string& reason, std::string& warning);

// Decodes the bytes of an MPEG audio file through libmpg123, gapless (encoder delay and
// padding removed).
bool DecodeMp3(std::string_view bytes, DecodedAudio& out, std::string& reason);

// Resamples linearly to kMixRate and converts to 16 bits.
PcmData ToMixFormat(const DecodedAudio& audio);

// Reads the file (a regular file of at most kMaxSoundFileBytes) and decodes it by its content
// (RIFF/WAVE, else MPEG audio). Returns OK,
// ERR_FILE_NOTFOUND or ERR_FORMAT; `reason` tells why it failed, `warning` what was odd.
Result DecodeSoundFile(const std::string& path, PcmData& out, std::string& reason, std::string& warning);

} // namespace ZEL::Platform::Audio
