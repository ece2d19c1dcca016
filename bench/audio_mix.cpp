// Mixing cost of a full system: 100 channels playing for one second of sound, mixed in the
// device's block size. The time per iteration is the CPU time one second of sound costs;
// "realtime" says how many times faster than real time that is.
#include "Platform/Audio/System.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace ZEL::Platform::Audio;

constexpr int kChannels = 100;
constexpr unsigned kBlock = 1024;

// Appends the lowest bytes of the value, least significant first, whatever the host's byte order:
// 44100 (0xAC44) in 4 bytes becomes 44 AC 00 00.
void PutLe(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Two seconds of a soft chord at 44100 Hz, written as a 16-bit WAV.
std::string WriteChord(int channels) {
    const uint32_t frames = 2 * 44100;
    std::string samples;
    for (uint32_t i = 0; i < frames; ++i) {
        double t = i / 44100.0;
        // Three sines at 0.1 each stay within ±0.3, so the scaled sample peaks below 9831 and fits
        // 16 bits without clipping.
        double v = 0.1 * (std::sin(2 * M_PI * 261.6 * t) + std::sin(2 * M_PI * 329.6 * t) + std::sin(2 * M_PI * 392.0 * t));
        for (int c = 0; c < channels; ++c)
            PutLe(samples, static_cast<uint16_t>(static_cast<int16_t>(v * 32767)), 2);
    }
    std::string fmt;
    PutLe(fmt, 1, 2);
    PutLe(fmt, static_cast<uint32_t>(channels), 2);
    PutLe(fmt, 44100, 4);
    // Bytes per second, then bytes per frame: 176400 and 4 for stereo.
    PutLe(fmt, 44100 * 2 * static_cast<uint32_t>(channels), 4);
    PutLe(fmt, 2 * static_cast<uint32_t>(channels), 2);
    PutLe(fmt, 16, 2);
    std::string file = "RIFF";
    // The RIFF size leaves out its own 8-byte header but counts "WAVE", both chunk headers and
    // their contents: 176436 for the mono file's 176400 sample bytes.
    PutLe(file, static_cast<uint32_t>(4 + 8 + fmt.size() + 8 + samples.size()), 4);
    file += "WAVEfmt ";
    PutLe(file, static_cast<uint32_t>(fmt.size()), 4);
    file += fmt + "data";
    PutLe(file, static_cast<uint32_t>(samples.size()), 4);
    file += samples;

    auto path = std::filesystem::temp_directory_path() / ("zel-bench-chord-" + std::to_string(channels) + ".wav");
    // The temporary stream closes at the end of this statement, so the file is fully written
    // before the path is returned.
    std::ofstream(path, std::ios::binary) << file;
    return path.string();
}

void MixHundredChannels(benchmark::State& state, int soundChannels) {
    const std::string path = WriteChord(soundChannels);
    System* system = nullptr;
    System_Create(&system);
    system->init(kChannels, INIT_NO_DEVICE, nullptr);
    Sound* sound = nullptr;
    if (system->createSound(path.c_str(), MODE_LOOP_NORMAL, nullptr, &sound) != Result::OK) {
        state.SkipWithError("cannot make the sound");
        return;
    }
    for (int i = 0; i < kChannels; ++i) {
        Channel* channel = nullptr;
        system->playSound(sound, nullptr, false, &channel);
        // Volumes run from 0 to 0.09, so ten of the hundred channels play at zero volume.
        channel->setVolume(0.01f * static_cast<float>(i % 10));
        // Staggered starts keep the channels from reading the same place; the last begins at
        // 86823, still inside the 88200 frames.
        channel->setPosition(static_cast<unsigned>(i * 877), TimeUnit::PCM);
    }
    std::vector<float> block(2 * kBlock);
    for (auto _ : state) {
        // Whole blocks only, so the count rounds up: a rate of 44100 would take 44 blocks, or
        // 45056 frames.
        for (unsigned done = 0; done < static_cast<unsigned>(System::SampleRate()); done += kBlock) {
            system->Mix(block.data(), kBlock);
            benchmark::DoNotOptimize(block.data());
        }
    }
    // Each iteration stands for one second of sound, so iterations per second is the speed-up: 10
    // ms an iteration reads as 100.
    state.counters["realtime"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    system->release();
    std::filesystem::remove(path);
}

void BM_MixHundredMonoChannelsOneSecond(benchmark::State& state) {
    MixHundredChannels(state, 1);
}
void BM_MixHundredStereoChannelsOneSecond(benchmark::State& state) {
    MixHundredChannels(state, 2);
}

} // namespace

BENCHMARK(BM_MixHundredMonoChannelsOneSecond)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MixHundredStereoChannelsOneSecond)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
