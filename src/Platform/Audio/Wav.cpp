/*
 * Reads a RIFF/WAVE file held in memory into interleaved float samples. DecodeWav walks the chunks
 * to find the format and the sample data, checks that the two fit together, and then fills the
 * output with one ReadSample call per channel of each frame. It takes mono or stereo, as integers
 * of 8 to 32 bits or floats of 32 or 64. The output is left untouched until the checks have
 * passed, and a data chunk that is cut short gives a warning, not a failure.
 */
#include "Platform/Audio/Decode.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace ZEL::Platform::Audio {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// Put together low byte first, whatever the host's byte order or the pointer's alignment: 0x44
// 0xAC gives 0xAC44, or 44100.
uint32_t Le16(const unsigned char* p) { return p[0] | (p[1] << 8); }
uint32_t Le32(const unsigned char* p) {
    // The top byte is made unsigned before the shift, since a shift by 24 could otherwise reach
    // the sign bit of an int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// One sample of the given container size, as a float in [-1, 1].
float ReadSample(const unsigned char* p, uint16_t format, unsigned bytes) {
    if (format == kFormatFloat) {
        if (bytes == 4) {
            uint32_t bits = Le32(p);
            float value;
            std::memcpy(&value, &bits, sizeof value);
            return value;
        }
        uint64_t bits = Le32(p) | (static_cast<uint64_t>(Le32(p + 4)) << 32);
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return static_cast<float>(value);
    }
    switch (bytes) {
    case 1: return (static_cast<int>(p[0]) - 128) / 128.0f;  // 8-bit WAV is unsigned
    case 2: return static_cast<int16_t>(Le16(p)) / 32768.0f;
    case 3: {
        // The three bytes fill the top of a 32-bit word, so the sign bit lands in its place: FF FF
        // FF becomes 0xFFFFFF00, or -256, and -256 / 2^31 equals -1 / 2^23.
        uint32_t high = (static_cast<uint32_t>(p[0]) << 8) | (p[1] << 16) | (static_cast<uint32_t>(p[2]) << 24);
        return static_cast<int32_t>(high) / 2147483648.0f;
    }
    default: return static_cast<int32_t>(Le32(p)) / 2147483648.0f;
    }
}

} // namespace

bool DecodeWav(std::string_view bytes, DecodedAudio& out, std::string& reason, std::string& warning) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t size = bytes.size();
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
        reason = "not a RIFF/WAVE file";
        return false;
    }

    bool haveFormat = false;
    uint16_t format = 0, channels = 0, blockAlign = 0, bits = 0;
    uint32_t rate = 0;
    const unsigned char* samples = nullptr;
    size_t sampleBytes = 0;

    size_t at = 12;
    // A chunk header is 8 bytes, and the test that it fits also keeps the subtraction for
    // available from wrapping.
    while (at + 8 <= size) {
        const unsigned char* chunk = data + at;
        size_t length = Le32(chunk + 4);
        const unsigned char* body = chunk + 8;
        size_t available = size - at - 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // Both the length the chunk claims and the bytes really there must cover the fields
            // read below.
            if (length < 16 || available < 16) {
                reason = "format chunk too short";
                return false;
            }
            format = static_cast<uint16_t>(Le16(body));
            channels = static_cast<uint16_t>(Le16(body + 2));
            rate = Le32(body + 4);
            blockAlign = static_cast<uint16_t>(Le16(body + 12));
            bits = static_cast<uint16_t>(Le16(body + 14));
            if (format == kFormatExtensible) {
                if (length < 40 || available < 40) {
                    reason = "extensible format chunk too short";
                    return false;
                }
                format = static_cast<uint16_t>(Le16(body + 24));  // the sub-format's leading tag
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            samples = body;
            sampleBytes = length;
            if (length > available) {
                sampleBytes = available;
                warning = "data chunk cut short, read as far as it goes";
            }
            // When the data comes before the format, its place is remembered and the walk goes on
            // to look for the format.
            if (haveFormat)
                break;
        }
        // A chunk that claims more than is left must be the last one, so there is no next header
        // to step to.
        if (length > available)
            break;
        // A chunk of length 5 moves on by 8 + 5 + 1 = 14 bytes.
        at += 8 + length + (length & 1);  // chunks are padded to even sizes
    }

    if (!haveFormat) {
        reason = "no format chunk";
        return false;
    }
    if (!samples) {
        reason = "no data chunk";
        return false;
    }
    if (channels != 1 && channels != 2) {
        reason = std::to_string(channels) + " channels; mono or stereo expected";
        return false;
    }
    if (rate == 0) {
        reason = "sample rate 0";
        return false;
    }
    const bool pcmOk = format == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool floatOk = format == kFormatFloat && (bits == 32 || bits == 64);
    if (!pcmOk && !floatOk) {
        reason = "sample format " + std::to_string(format) + " with " + std::to_string(bits) +
                 " bits; PCM 8/16/24/32 or float 32/64 expected";
        return false;
    }
    const unsigned sampleSize = bits / 8;
    // 16-bit stereo needs blocks of at least 4 bytes. Larger blocks pass, and their extra bytes
    // are skipped. This test also rules out a block size of 0 before the division below.
    if (blockAlign < channels * sampleSize) {
        reason = "block size " + std::to_string(blockAlign) + " smaller than one frame";
        return false;
    }
    // Rounds down, so a partial last frame is dropped: 10 bytes in blocks of 4 give 2 frames.
    const size_t frames = sampleBytes / blockAlign;
    if (frames == 0) {
        reason = "no sample frames";
        return false;
    }
    // A tiny rate would make the resampled sound thousands of times longer than the file.
    if (!WithinSoundLength(frames, static_cast<int>(std::min<uint32_t>(rate, INT32_MAX)))) {
        reason = std::to_string(frames) + " frames at " + std::to_string(rate) + " a second, longer than the " +
                 std::to_string(kMaxSoundSeconds) + " seconds a sound may last";
        return false;
    }

    out.channels = channels;
    out.rate = static_cast<int>(rate);
    out.samples.resize(frames * channels);
    float* dst = out.samples.data();
    for (size_t f = 0; f < frames; ++f) {
        // Frames are a block apart but channels only a sample apart: with 24-bit stereo in blocks
        // of 8, the second channel of frame 2 is at 2 * 8 + 3 = 19.
        const unsigned char* frame = samples + f * blockAlign;
        for (unsigned c = 0; c < channels; ++c)
            *dst++ = ReadSample(frame + c * sampleSize, format, sampleSize);
    }
    return true;
}

} // namespace ZEL::Platform::Audio
