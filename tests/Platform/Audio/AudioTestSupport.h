#pragma once
// What the mixer's tests share: WAV bytes written by hand, a system without a device that the
// test pumps itself, and a recorder of diagnostic lines.
#include "Platform/Audio/System.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ZEL::TestKit {

inline void PutLe(std::string& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

struct WavFormat {
    uint16_t tag = 1;  // 1 PCM, 3 float, 0xFFFE extensible
    uint16_t channels = 1;
    uint32_t rate = 44100;
    uint16_t bits = 16;
    uint16_t subTag = 1;  // the extensible form's sub-format
};

// A RIFF/WAVE file around already encoded sample bytes.
inline std::string WavFile(const WavFormat& f, const std::string& sampleBytes, uint32_t dataSizeField = 0xFFFFFFFF) {
    std::string fmt;
    const uint16_t block = static_cast<uint16_t>(f.channels * f.bits / 8);
    PutLe(fmt, f.tag, 2);
    PutLe(fmt, f.channels, 2);
    PutLe(fmt, f.rate, 4);
    PutLe(fmt, f.rate * block, 4);
    PutLe(fmt, block, 2);
    PutLe(fmt, f.bits, 2);
    if (f.tag == 0xFFFE) {
        PutLe(fmt, 22, 2);
        PutLe(fmt, f.bits, 2);
        PutLe(fmt, f.channels == 1 ? 0x4 : 0x3, 4);
        PutLe(fmt, f.subTag, 2);
        fmt += std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
    }
    std::string body = "WAVE";
    body += "fmt ";
    PutLe(body, fmt.size(), 4);
    body += fmt;
    body += "data";
    PutLe(body, dataSizeField == 0xFFFFFFFF ? sampleBytes.size() : dataSizeField, 4);
    body += sampleBytes;
    if (sampleBytes.size() & 1)
        body.push_back('\0');
    std::string file = "RIFF";
    PutLe(file, body.size(), 4);
    return file + body;
}

// 16-bit mono samples as WAV bytes.
inline std::string Wav16(const std::vector<int16_t>& samples, uint32_t rate = 44100, uint16_t channels = 1) {
    std::string bytes;
    for (int16_t s : samples)
        PutLe(bytes, static_cast<uint16_t>(s), 2);
    WavFormat f;
    f.rate = rate;
    f.channels = channels;
    return WavFile(f, bytes);
}

// A constant 16-bit mono signal of the given length, at the mix rate.
inline std::string ConstantWav(uint32_t frames, int16_t value = 16384) {
    return Wav16(std::vector<int16_t>(frames, value));
}

// Collects the mixer's diagnostic lines for the length of a test.
class DiagnosticRecorder {
public:
    DiagnosticRecorder() {
        Platform::Audio::SetDiagnosticSink([this](const std::string& line) { mLines.push_back(line); });
    }
    ~DiagnosticRecorder() { Platform::Audio::SetDiagnosticSink(nullptr); }
    std::vector<std::string> mLines;
};

// A system with no device and 8 voices, pumped by the test; released at the end.
class PumpedSystem {
public:
    explicit PumpedSystem(int voices = 8) {
        EXPECT_EQ(Platform::Audio::System_Create(&mSystem), Platform::Audio::Result::OK);
        EXPECT_EQ(mSystem->init(voices, Platform::Audio::INIT_NO_DEVICE, nullptr), Platform::Audio::Result::OK);
    }
    ~PumpedSystem() {
        if (mSystem)
            mSystem->release();
    }
    PumpedSystem(const PumpedSystem&) = delete;
    PumpedSystem& operator=(const PumpedSystem&) = delete;

    Platform::Audio::System* operator->() { return mSystem; }

    // Mixes the frames and returns them as interleaved stereo.
    std::vector<float> Pump(unsigned frames) {
        std::vector<float> out(2 * static_cast<size_t>(frames));
        EXPECT_EQ(mSystem->Mix(out.data(), frames), Platform::Audio::Result::OK);
        return out;
    }

    Platform::Audio::System* mSystem = nullptr;
};

} // namespace ZEL::TestKit
