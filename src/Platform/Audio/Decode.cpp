/*
 * Turns a sound file into 16-bit samples at the mixer's rate. DecodeSoundFile reads the whole
 * file, picks a decoder by its first bytes, and passes the float samples to ToMixFormat, which
 * resamples and converts them. A failure at any step gives a result code and a reason, and a
 * successful result holds at least one frame.
 */
#include "Platform/Audio/Decode.h"

#include "Platform/Files.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace ZEL::Platform::Audio {
namespace {

int16_t ToInt16(float value) {
    if (!(value == value))
        return 0;  // NaN in a float WAV
    value = std::clamp(value, -1.0f, 1.0f);
    // Scaling by 32767 keeps both ends in range: 1 gives 32767 and -1 gives -32767.
    return static_cast<int16_t>(std::lrintf(value * 32767.0f));
}

bool EndsWithIgnoringCase(const std::string& text, const char* suffix) {
    size_t n = std::strlen(suffix);
    if (text.size() < n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(text[text.size() - n + i])) != suffix[i])
            return false;
    return true;
}

} // namespace

PcmData ToMixFormat(const DecodedAudio& audio) {
    PcmData pcm;
    pcm.channels = audio.channels;
    const size_t channels = static_cast<size_t>(audio.channels);
    // Zero channels count as no frames instead of dividing by zero; the empty result has frames 0.
    const uint64_t inFrames = channels ? audio.samples.size() / channels : 0;
    if (inFrames == 0 || audio.rate <= 0)
        return pcm;

    const uint64_t srcRate = static_cast<uint64_t>(audio.rate);
    const uint64_t dstRate = kMixRate;
    if (srcRate == dstRate) {
        pcm.frames = static_cast<uint32_t>(inFrames);
        pcm.samples.resize(audio.samples.size());
        std::transform(audio.samples.begin(), audio.samples.end(), pcm.samples.begin(), ToInt16);
        return pcm;
    }

    // Rounded to the nearest frame: 480 frames at 48000 Hz give 441. The minimum of 1 keeps a very
    // short sound from vanishing, such as one frame at 192000 Hz.
    const uint64_t outFrames = std::max<uint64_t>(1, (inFrames * dstRate + srcRate / 2) / srcRate);
    // The decoders hold sounds to kMaxSoundSeconds; a caller that did not gets nothing.
    if (!WithinSoundLength(outFrames, kMixRate))
        return pcm;
    pcm.frames = static_cast<uint32_t>(outFrames);
    pcm.samples.resize(outFrames * channels);
    for (uint64_t j = 0; j < outFrames; ++j) {
        // Exact integer stepping, so long sounds do not drift against their length.
        const uint64_t num = j * srcRate;
        // At 48000 Hz, output frame 1 has num 48000, so it lies 3900/44100 of the way from input
        // frame 1 to frame 2.
        const uint64_t i = num / dstRate;
        const float frac = static_cast<float>(num % dstRate) / static_cast<float>(dstRate);
        // Past the last input frame both neighbours are that frame, so the end is held instead of
        // read beyond the buffer.
        const uint64_t next = std::min(i + 1, inFrames - 1);
        for (size_t c = 0; c < channels; ++c) {
            float a = audio.samples[std::min(i, inFrames - 1) * channels + c];
            float b = audio.samples[next * channels + c];
            pcm.samples[j * channels + c] = ToInt16(a + (b - a) * frac);
        }
    }
    return pcm;
}

Result DecodeSoundFile(const std::string& path, PcmData& out, std::string& reason, std::string& warning) {
    const std::string native = NativePath(path);
    FileContent file = ReadRegularFile(native, kMaxSoundFileBytes);
    if (file.result != ReadResult::Ok) {
        reason = file.reason;
        // A file over the limit exists, so it is reported as a format error, not as missing.
        return file.result == ReadResult::TooLarge ? Result::ERR_FORMAT : Result::ERR_FILE_NOTFOUND;
    }
    const std::string& bytes = file.bytes;

    DecodedAudio audio;
    bool decoded;
    if (bytes.empty()) {
        reason = "empty file";
        decoded = false;
    } else if (bytes.size() >= 4 && bytes.compare(0, 4, "RIFF") == 0) {
        decoded = DecodeWav(bytes, audio, reason, warning);
    } else if (EndsWithIgnoringCase(native, ".wav")) {
        // The content is tested before the name, so RIFF data under another extension still
        // decodes; a .wav name without it is refused here and not tried as MPEG audio.
        reason = "not a RIFF/WAVE file";
        decoded = false;
    } else {
        decoded = DecodeMp3(bytes, audio, reason);
    }
    if (!decoded)
        return Result::ERR_FORMAT;
    out = ToMixFormat(audio);
    // The mixer relies on this: a sound of length 0 would make its silent step divide by zero and
    // its looping never advance.
    if (out.frames == 0) {
        reason = "no sample frames";
        return Result::ERR_FORMAT;
    }
    return Result::OK;
}

} // namespace ZEL::Platform::Audio
