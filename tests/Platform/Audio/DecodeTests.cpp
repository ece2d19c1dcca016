/*
 * Follows sound from encoded bytes to 16-bit samples. The Wav tests build files in memory and call
 * DecodeWav, which gives floats at the file's own rate, a reason when it refuses and a warning
 * when it reads a damaged file in part. The Resample tests feed such floats to ToMixFormat, which
 * brings them to 44100 Hz. The Mp3 and CreateSound tests go through createSound with files on
 * disk, where failures and warnings come out as a result code and a diagnostic line.
 */
#include "Platform/Audio/Decode.h"
#include "Platform/Audio/System.h"
#include "Support/TestSupport.h"

#include "AudioTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace ZEL::TestKit {
namespace {

using namespace Platform::Audio;

// The float is copied bit for bit into an integer and written low byte first, so the fixture does
// not depend on the byte order of the host. 0.5f is 0x3F000000 and becomes 00 00 00 3F.
std::string FloatBytes(std::initializer_list<float> values) {
    std::string out;
    for (float v : values) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        PutLe(out, bits, 4);
    }
    return out;
}

// Same as FloatBytes for 64-bit samples: eight bytes a value, low byte first.
std::string DoubleBytes(std::initializer_list<double> values) {
    std::string out;
    for (double v : values) {
        uint64_t bits;
        std::memcpy(&bits, &v, 8);
        PutLe(out, bits, 8);
    }
    return out;
}

// One encoding of the data chunk: samples holds its raw bytes and expected the floats they must
// decode to, with the channels interleaved.
struct FormatCase {
    const char* name;
    WavFormat format;
    std::string samples;
    std::vector<float> expected;
};

TEST(Wav, DecodesEverySampleFormat) {
    // Eight-bit samples are unsigned around 0x80, so 0xFF gives (255 - 128) / 128 = 127/128. The
    // wider integers are signed and little-endian: 00 80 is -32768, and over 32768 that is -1. The
    // byte strings pass their length because they contain zeros, at which a plain literal would
    // end.
    const FormatCase kCases[] = {
        {"pcm8", {1, 1, 8000, 8}, std::string("\x00\x80\xFF\xC0", 4), {-1.0f, 0.0f, 127 / 128.0f, 0.5f}},
        {"pcm16", {1, 1, 8000, 16}, std::string("\x00\x80\x00\x40\xFF\xFF", 6), {-1.0f, 0.5f, -1 / 32768.0f}},
        {"pcm24", {1, 1, 8000, 24}, std::string("\x00\x00\x40\x00\x00\x80\xFF\xFF\xFF", 9),
         {0.5f, -1.0f, -1 / 8388608.0f}},
        {"pcm32", {1, 1, 8000, 32}, std::string("\x00\x00\x00\x40\x00\x00\x00\xC0", 8), {0.5f, -0.5f}},
        {"float32", {3, 1, 8000, 32}, FloatBytes({0.25f, -0.75f}), {0.25f, -0.75f}},
        {"float64", {3, 1, 8000, 64}, DoubleBytes({-0.125, 1.0}), {-0.125f, 1.0f}},
        {"stereo16", {1, 2, 8000, 16}, std::string("\x00\x40\x00\xC0", 4), {0.5f, -0.5f}},
        {"extensible pcm16", {0xFFFE, 1, 8000, 16, 1}, std::string("\x00\x20", 2), {0.25f}},
        {"extensible float32", {0xFFFE, 2, 8000, 32, 3}, FloatBytes({0.5f, -0.25f}), {0.5f, -0.25f}},
    };
    for (const FormatCase& c : kCases) {
        SCOPED_TRACE(c.name);
        DecodedAudio audio;
        std::string reason, warning;
        ASSERT_TRUE(DecodeWav(WavFile(c.format, c.samples), audio, reason, warning)) << reason;
        EXPECT_EQ(audio.channels, c.format.channels);
        // Decoding keeps the file's rate; the change to the mix rate is left to ToMixFormat.
        EXPECT_EQ(audio.rate, 8000);
        // A wrong count must end the test here, because the loop below indexes samples by the
        // expected size.
        ASSERT_EQ(audio.samples.size(), c.expected.size());
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_FLOAT_EQ(audio.samples[i], c.expected[i]) << i;
        EXPECT_TRUE(warning.empty());
    }
}

TEST(Wav, RejectsWhatItCannotRead) {
    const std::string two = std::string("\x00\x40\x00\x40", 4);
    // Overwriting the four-letter id in place leaves sizes and offsets as they were, so the
    // missing chunk is the sole difference from a readable file.
    std::string noData = WavFile({}, two);
    noData.replace(noData.find("data"), 4, "junk");
    std::string noFormat = WavFile({}, two);
    noFormat.replace(noFormat.find("fmt "), 4, "junk");
    const struct {
        const char* name;
        std::string bytes;
    } kCases[] = {
        {"not riff", "OggS and more bytes here"},
        {"riff but not wave", std::string("RIFF\x04\x00\x00\x00AVI ", 12)},
        {"no data chunk", noData},
        {"no format chunk", noFormat},
        {"three channels", WavFile({1, 3, 8000, 16}, std::string(6, '\0'))},
        {"12-bit", WavFile({1, 1, 8000, 12}, two)},
        {"adpcm", WavFile({2, 1, 8000, 4}, two)},
        {"float16", WavFile({3, 1, 8000, 16}, two)},
        {"rate 0", WavFile({1, 1, 0, 16}, two)},
        // One sample a second, resampled, would last a day for every two kilobytes.
        {"rate 1", WavFile({1, 1, 1, 16}, std::string(2 * (kMaxSoundSeconds + 1), '\0'))},
        {"empty data", WavFile({}, "")},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        DecodedAudio audio;
        std::string reason, warning;
        EXPECT_FALSE(DecodeWav(c.bytes, audio, reason, warning));
        // A refusal has to come with a text, since a caller has nothing else to tell the user what
        // was wrong.
        EXPECT_FALSE(reason.empty());
    }
}

TEST(Wav, CutShortDataIsReadAsFarAsItGoes) {
    // The data chunk claims 100 frames; 3 are there.
    std::string bytes = WavFile({}, std::string("\x00\x10\x00\x20\x00\x30", 6), 200);
    DecodedAudio audio;
    std::string reason, warning;
    // The header claims 200 bytes, at two bytes a frame, but six follow. That counts as success:
    // the samples present are kept and the shortfall goes into warning, not reason.
    ASSERT_TRUE(DecodeWav(bytes, audio, reason, warning)) << reason;
    EXPECT_EQ(audio.samples.size(), 3u);
    EXPECT_FALSE(warning.empty());
}

TEST(Wav, SkipsOtherChunksAndTheirPadding) {
    std::string plain = WavFile({}, std::string("\x00\x40", 2));
    // An odd-sized chunk (padded to even) between the format and the data.
    size_t data = plain.find("data");
    // The chunk states a size of 3 but takes up 4 bytes. A reader that stepped on by 3 would land
    // on the padding byte, miss the "data" id behind it and find no samples.
    std::string withList = plain.substr(0, data) + std::string("LIST\x03\x00\x00\x00", 8) + std::string("abc\0", 4) + plain.substr(data);
    DecodedAudio audio;
    std::string reason, warning;
    ASSERT_TRUE(DecodeWav(withList, audio, reason, warning)) << reason;
    ASSERT_EQ(audio.samples.size(), 1u);
    EXPECT_FLOAT_EQ(audio.samples[0], 0.5f);
}

TEST(Resample, ConvertsToTheMixRateKeepingLengthAndLevel) {
    // The expected count is frames * 44100 / rate: 7 frames at 11025 Hz become 7 * 4 = 28. One
    // frame at 8000 Hz works out at 5.5125 and must give 6, so the fraction is not simply cut off.
    const struct {
        int rate;
        size_t frames;
        uint32_t expectedFrames;
    } kCases[] = {{44100, 1000, 1000}, {22050, 1000, 2000}, {11025, 7, 28}, {48000, 48000, 44100}, {8000, 1, 6}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.rate);
        DecodedAudio audio;
        audio.channels = 2;
        audio.rate = c.rate;
        for (size_t i = 0; i < c.frames; ++i) {
            audio.samples.push_back(0.5f);
            audio.samples.push_back(-0.25f);
        }
        PcmData pcm = ToMixFormat(audio);
        EXPECT_EQ(pcm.frames, c.expectedFrames);
        ASSERT_EQ(pcm.samples.size(), 2 * static_cast<size_t>(c.expectedFrames));
        // Full scale is 32768, so 0.5 becomes 16384 on the left and -0.25 becomes -8192 on the
        // right. Looking at the very last sample shows that the end of the sound does not fade
        // towards zero.
        EXPECT_EQ(pcm.samples.front(), 16384);
        EXPECT_EQ(pcm.samples[2 * pcm.frames - 1], -8192);
    }
}

// Doubling the rate reads the source at positions 0, 0.5, 1 and 1.5. Position 0.5 lies halfway
// between 0 and 0.5, giving 0.25 * 32768 = 8192. Position 1.5 is past the last source sample,
// which is held instead of blended with silence. Mono input stays mono, with one value a frame.
TEST(Resample, InterpolatesBetweenSourceSamples) {
    DecodedAudio audio;
    audio.channels = 1;
    audio.rate = 22050;
    audio.samples = {0.0f, 0.5f};
    PcmData pcm = ToMixFormat(audio);
    ASSERT_EQ(pcm.frames, 4u);
    EXPECT_EQ(pcm.samples[0], 0);
    EXPECT_EQ(pcm.samples[1], 8192);
    EXPECT_EQ(pcm.samples[2], 16384);
    EXPECT_EQ(pcm.samples[3], 16384);
}

// tone440.mp3: half a second of a 440 Hz sine at half scale, mono at 22050 Hz, made with
// `lame -V 9 -m m`. (Low constant bitrates leave out the header that tells the decoder the
// encoder's delay and padding, and the sound then comes back longer.)
TEST(Mp3, FixtureDecodesGaplessToItsToneAndLength) {
    PumpedSystem system;
    Sound* sound = nullptr;
    const std::string path = (SourceDir() / "tests/Platform/Audio/tone440.mp3").string();
    ASSERT_EQ(system->createSound(path.c_str(), MODE_LOOP_NORMAL | MODE_2D, nullptr, &sound), Result::OK);
    unsigned length = 0;
    sound->getLength(&length, TimeUnit::PCM);
    EXPECT_EQ(length, 22050u);  // 11025 source frames, without the encoder's delay and padding

    Channel* channel = nullptr;
    ASSERT_EQ(system->playSound(sound, nullptr, false, &channel), Result::OK);
    // The mix is interleaved stereo, so index 2 * i below is the left sample of frame i.
    std::vector<float> mixed = system.Pump(22050);
    int crossings = 0;
    float peak = 0.0f;
    // Counts sign changes between neighbouring frames. A sine crosses zero twice a cycle, and
    // 22050 frames are half a second, so 440 Hz gives 440 * 0.5 * 2 = 440 crossings. The tolerance
    // leaves room for the ends and for coding noise.
    for (size_t i = 1; i < 22050; ++i) {
        if ((mixed[2 * i - 2] < 0.0f) != (mixed[2 * i] < 0.0f))
            ++crossings;
        peak = std::max(peak, std::fabs(mixed[2 * i]));
    }
    EXPECT_NEAR(crossings, 440, 6);
    EXPECT_NEAR(peak, 0.5f, 0.05f);
}

TEST(CreateSound, BrokenOrMissingFileFailsWithOneLineNamingIt) {
    TempDir dir;
    // Writing a file below it makes folder.wav a directory, which must be reported like a missing
    // file.
    dir.Write("folder.wav/x", "");
    // Thirty bytes are fewer than the 44 a plain WAV header takes, so the cut comes before the
    // first sample and nothing can be salvaged.
    std::string shortRiff = ConstantWav(10).substr(0, 30);
    const struct {
        const char* file;
        std::string content;
        bool write;
        Result expected;
    } kCases[] = {
        {"missing.mp3", "", false, Result::ERR_FILE_NOTFOUND},
        {"folder.wav", "", false, Result::ERR_FILE_NOTFOUND},
        {"empty.wav", "", true, Result::ERR_FORMAT},
        {"empty.mp3", "", true, Result::ERR_FORMAT},
        {"text.wav", "just some words, no sound", true, Result::ERR_FORMAT},
        {"text.mp3", "just some words, no sound at all in here", true, Result::ERR_FORMAT},
        {"cut.wav", shortRiff, true, Result::ERR_FORMAT},
        {"noise.mp3", std::string(3000, '\x55'), true, Result::ERR_FORMAT},
    };
    PumpedSystem system;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.file);
        std::string path = (dir.Path() / c.file).string();
        if (c.write)
            dir.Write(c.file, c.content);
        // Made anew for each case, so the count of one line below covers a single createSound
        // call.
        DiagnosticRecorder diagnostics;
        // A non-null start value, never dereferenced, proves that createSound itself clears the
        // pointer when it fails.
        Sound* sound = reinterpret_cast<Sound*>(&dir);
        EXPECT_EQ(system->createSound(path.c_str(), MODE_LOOP_NORMAL | MODE_2D, nullptr, &sound), c.expected);
        EXPECT_EQ(sound, nullptr);
        ASSERT_EQ(diagnostics.mLines.size(), 1u);
        EXPECT_NE(diagnostics.mLines[0].find(path), std::string::npos) << diagnostics.mLines[0];
    }
}

// The warning that DecodeWav gives for such a file must reach the diagnostics as one line with the
// path, while the call still returns OK and a usable sound.
TEST(CreateSound, CutShortFilePlaysWhatItHasAndSaysSo) {
    TempDir dir;
    std::string bytes = WavFile({}, std::string("\x00\x10\x00\x20\x00\x30", 6), 200);
    auto path = dir.Write("cut.wav", bytes).string();
    PumpedSystem system;
    DiagnosticRecorder diagnostics;
    Sound* sound = nullptr;
    ASSERT_EQ(system->createSound(path.c_str(), MODE_DEFAULT, nullptr, &sound), Result::OK);
    unsigned length = 0;
    sound->getLength(&length, TimeUnit::PCM);
    EXPECT_EQ(length, 3u);
    ASSERT_EQ(diagnostics.mLines.size(), 1u);
    EXPECT_NE(diagnostics.mLines[0].find(path), std::string::npos);
}

} // namespace
} // namespace ZEL::TestKit
