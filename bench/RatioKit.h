// What every benchmark program shares for its goals: repetitions run in a random interleaving,
// so a baseline and the case measured against it see the same machine, and the ratios of their
// medians printed at the end, one `RATIO <name> <value>` line per goal, after the figures with the
// spread of the ratio over the repetitions.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace ZEL::Bench {

// The program's arguments with repetitions and random interleaving added, unless the caller
// chose its own; the strings live as long as the program.
inline std::vector<char*> InterleavedArguments(int argc, char** argv, int repetitions, double minSeconds) {
    static std::vector<std::string> added;
    std::vector<char*> out(argv, argv + argc);
    bool chosen = false;
    for (int i = 1; i < argc; ++i)
        chosen = chosen || std::string(argv[i]).rfind("--benchmark_repetitions", 0) == 0;
    if (!chosen) {
        added = {"--benchmark_repetitions=" + std::to_string(repetitions), "--benchmark_enable_random_interleaving=true",
                 "--benchmark_min_time=" + std::to_string(minSeconds)};
        for (std::string& argument : added)
            out.push_back(argument.data());
    }
    out.push_back(nullptr);
    return out;
}

// Keeps the seconds per iteration of every repetition, by benchmark ("BM_Name/args").
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0)
                continue;
            std::string key = run.run_name.function_name;
            if (!run.run_name.args.empty())
                key += "/" + run.run_name.args;
            mSeconds[key].push_back(run.real_accumulated_time / static_cast<double>(run.iterations));
        }
        // Of repeated runs only the mean, median and deviation are shown; the ratios use them all.
        std::vector<Run> shown;
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate || run.repetitions <= 1)
                shown.push_back(run);
        if (!shown.empty())
            ConsoleReporter::ReportRuns(shown);
    }

    bool Has(const std::string& key) const { return mSeconds.count(key) != 0; }

    static double Median(std::vector<double> values) {
        if (values.empty())
            return 0.0;
        std::sort(values.begin(), values.end());
        const size_t n = values.size();
        return n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
    }

    double MedianOf(const std::string& key) const {
        auto found = mSeconds.find(key);
        return found == mSeconds.end() ? 0.0 : Median(found->second);
    }

    // The ratio of the median of the case over the median of its baseline, with the range of the
    // ratios of the repetitions taken in pairs, printed now; a goal's is kept for the last lines.
    void AddRatio(const std::string& name, const std::string& measured, const std::string& baseline, bool goal = true) {
        auto m = mSeconds.find(measured);
        auto b = mSeconds.find(baseline);
        if (m == mSeconds.end() || b == mSeconds.end() || Median(b->second) <= 0.0) {
            std::printf("%-40s not measured (%s against %s)\n", name.c_str(), measured.c_str(), baseline.c_str());
            return;
        }
        const double ratio = Median(m->second) / Median(b->second);
        double low = ratio, high = ratio;
        const size_t pairs = std::min(m->second.size(), b->second.size());
        for (size_t i = 0; i < pairs; ++i)
            if (b->second[i] > 0.0) {
                low = std::min(low, m->second[i] / b->second[i]);
                high = std::max(high, m->second[i] / b->second[i]);
            }
        std::printf("%-40s %8.3f  (%s %.4f ms against %s %.4f ms; %.3f to %.3f over %zu repetitions)\n", name.c_str(),
                    ratio, measured.c_str(), Median(m->second) * 1e3, baseline.c_str(), Median(b->second) * 1e3, low,
                    high, pairs);
        if (goal)
            mRatios.emplace_back(name, ratio);
    }

    // The goals' lines, last of the program's output.
    void PrintRatios() const {
        std::printf("\n");
        for (const auto& [name, ratio] : mRatios)
            std::printf("RATIO %s %.3f\n", name.c_str(), ratio);
        std::fflush(stdout);
    }

private:
    std::map<std::string, std::vector<double>> mSeconds;
    std::vector<std::pair<std::string, double>> mRatios;
};

} // namespace ZEL::Bench
