// The cost of one frame of the graphics system on a 1280 by 720 window, for scenes of 1, 4 and
// 8 spaces, each with the three cameras of the shipped scenes, against a bare loop that only
// clears and swaps on the same window. The time the engine spends issuing the frame (CPU) and
// the time glFinish then waits for the GPU are counted apart; the table printed at the end gives
// each scene's whole frame as a multiple of the bare one (the last repetition); the ratio lines
// after it, medians over the repetitions.
//
// Needs a display (run under Xvfb); works on a copy of the data tree, since start-up writes files.
#include "BenchKit.h"

#include <cstdio>
#include <map>
#include <string>

namespace {

using namespace ZEL::Bench;

// By number of spaces; 0 is the bare loop.
std::map<int, FrameCost> gCosts;

// A scene of the given number of spaces laid out as the shipped ones are.
void LoadSpaces(int count) {
    ZEL::json spaces = ZEL::json::array();
    for (int i = 0; i < count; ++i)
        spaces.push_back(SpaceObject(i == 0 ? "Main" : "Layer " + std::to_string(i), 10 + i,
                                     {CameraObject("Camera", false, 1.0f), CameraObject("Camera 2", false, 0.0f),
                                      CameraObject("Editor Camera", true, 1.0f)}));
    LoadScene(spaces);
}

void BM_BareClearAndSwap(benchmark::State& state) {
    if (!SkipWithoutWindow(state))
        gCosts[0] = TimeFrames(state, ClearWindow);
}

void BM_EngineFrame(benchmark::State& state) {
    if (SkipWithoutWindow(state))
        return;
    const int spaces = static_cast<int>(state.range(0));
    LoadSpaces(spaces);
    ZEL::Graphics* graphics = ZEL::GetSingleton<ZEL::Graphics>();
    gCosts[spaces] = TimeFrames(state, [graphics] { EngineFrame(graphics); });
}

BENCHMARK(BM_BareClearAndSwap)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EngineFrame)->Arg(1)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

void PrintTable(RatioReporter& reporter) {
    PrintAgainstBare(gCosts, 0, [](int spaces, const FrameCost& cost, const FrameCost& bare) {
        std::printf("  %d space%s: %.3f ms (cpu %.3f, gpu %.3f) = %.2f x bare\n", spaces, spaces == 1 ? "" : "s",
                    cost.whole * 1e3, cost.cpu * 1e3, cost.gpu * 1e3, cost.whole / bare.whole);
    });
    std::printf("\n");
    reporter.AddRatio("empty_space_vs_bare", "BM_EngineFrame/1", "BM_BareClearAndSwap");
    reporter.AddRatio("spaces_4_vs_bare", "BM_EngineFrame/4", "BM_BareClearAndSwap", false);
    reporter.AddRatio("spaces_8_vs_bare", "BM_EngineFrame/8", "BM_BareClearAndSwap", false);
}

} // namespace

int main(int argc, char** argv) {
    return ZEL::Bench::Main(argc, argv, "frame", PrintTable);
}
