// Two ways of waiting out a frame: the frame-rate controller's spin on the counter throughout,
// and a sleep through all but the last stretch before that same spin. Each run holds 600 frames
// of simulated work to 60 a second and reports how steady the frame times were and how much of
// a core the run kept busy. On a loaded machine the sleeping wait overshoots by milliseconds now
// and then (the scheduler wakes it late), so the controller keeps spinning.
#include "Engine/Core/FRC.h"
#include "Platform/Clock.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <vector>

namespace {

constexpr int kFrames = 600;

double ProcessCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Busy work of about the given length, as a frame's update and drawing would be.
void Work(double seconds) {
    double until = ZEL::FRC::Clock() + seconds;
    volatile double sink = 0.0;
    while (ZEL::FRC::Clock() < until)
        sink = sink + 1.0;
}

void RunFrames(benchmark::State& state, bool sleepInWait) {
    const double work = static_cast<double>(state.range(0)) * 1e-3;
    const double spinStretch = static_cast<double>(state.range(1)) * 1e-6;
    std::vector<double> times;
    times.reserve(kFrames);
    double cpu = 0.0, wall = 0.0;
    for (auto _ : state) {
        ZEL::FRC frc;
        frc.Initialize();
        frc.mLimiter = true;
        times.clear();
        double cpuStart = ProcessCpuSeconds();
        double wallStart = ZEL::FRC::Clock();
        for (int frame = 0; frame < kFrames; ++frame) {
            frc.StartFrame();
            Work(work);
            if (sleepInWait) {
                double rest = frc.mMinFrameTime - (ZEL::FRC::Clock() - frc.mFrameStart) - spinStretch;
                if (rest > 0.0)
                    ZEL::Platform::SleepSeconds(rest);
            }
            frc.EndFrame();
            times.push_back(frc.mFrameTime);
        }
        cpu += ProcessCpuSeconds() - cpuStart;
        wall += ZEL::FRC::Clock() - wallStart;
    }
    double mean = 0.0;
    for (double t : times)
        mean += t;
    mean /= static_cast<double>(times.size());
    double variance = 0.0;
    for (double t : times)
        variance += (t - mean) * (t - mean);
    variance /= static_cast<double>(times.size());
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    const double target = 1.0 / 60.0;
    state.counters["mean_us"] = mean * 1e6;
    state.counters["stddev_us"] = std::sqrt(variance) * 1e6;
    state.counters["p99_over_us"] = (sorted[sorted.size() * 99 / 100] - target) * 1e6;
    state.counters["max_over_us"] = (sorted.back() - target) * 1e6;
    state.counters["cpu_pct"] = wall > 0.0 ? 100.0 * cpu / wall : 0.0;
}

void BM_SpinWait(benchmark::State& state) {
    RunFrames(state, false);
}

void BM_SleepThenSpin(benchmark::State& state) {
    RunFrames(state, true);
}

// Arguments: milliseconds of work per frame, microseconds spun at the end of the wait.
BENCHMARK(BM_SpinWait)->Args({4, 0})->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SleepThenSpin)
    ->Args({4, 1000})
    ->Args({4, 500})
    ->Args({4, 200})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
