// The hot 2D paths of the math library against the same work written with glm. Each pair
// runs one call per element over the same seeded inputs; the last lines print the ratio of
// our time to glm's (below 1 is faster).
#include "Engine/Math/Math.h"

#include <benchmark/benchmark.h>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtx/matrix_transform_2d.hpp>
#include <glm/gtx/rotate_vector.hpp>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace ZEL;

constexpr int kBatch = 256;

struct GlmTransform {
    glm::vec2 scale;
    glm::vec3 position;
    float rotation;
};

// The same seeded inputs for both sides.
struct Inputs {
    std::vector<Transform> ours;
    std::vector<GlmTransform> glm;
    std::vector<ZEMtx33> mtx;
    std::vector<glm::mat3> glmMtx;
    std::vector<ZEVec2> vec;
    std::vector<glm::vec2> glmVec;

    Inputs() {
        std::mt19937 engine(2024);
        std::uniform_real_distribution<float> value(-10.0f, 10.0f);
        std::uniform_real_distribution<float> scale(0.25f, 4.0f);
        for (int i = 0; i < kBatch; ++i) {
            const ZEVec3 p(value(engine), value(engine), value(engine));
            const ZEVec2 s(scale(engine), scale(engine));
            const float r = value(engine);
            ours.emplace_back(p, s, r);
            glm.push_back({glm::vec2(s.x, s.y), glm::vec3(p.x, p.y, p.z), r});
            ZEMtx33 m;
            glm::mat3 g;
            for (int row = 0; row < 3; ++row) {
                for (int col = 0; col < 3; ++col) {
                    m.m[row][col] = value(engine);
                    g[col][row] = m.m[row][col];
                }
            }
            mtx.push_back(m);
            glmMtx.push_back(g);
            // Every eighth vector is short enough to count as zero.
            const ZEVec2 v = i % 8 == 0 ? ZEVec2(value(engine), value(engine)) * 1e-7f : ZEVec2(value(engine), value(engine));
            vec.push_back(v);
            glmVec.emplace_back(v.x, v.y);
        }
    }
};

const Inputs& Data() {
    static const Inputs inputs;
    return inputs;
}

// One call per element of the batch, each result kept from the optimiser.
template <class Call>
void EachOfBatch(benchmark::State& state, Call call) {
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) {
            auto result = call(i);
            benchmark::DoNotOptimize(result);
        }
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

int Next(int i) {
    return (i + 1) % kBatch;
}

// Concatenation

void TransformConcat_ours(benchmark::State& state) {
    const Inputs& in = Data();
    EachOfBatch(state, [&](int i) { return in.ours[i] * in.ours[Next(i)]; });
}

GlmTransform GlmConcat(const GlmTransform& parent, const GlmTransform& child) {
    GlmTransform r;
    r.scale = parent.scale * child.scale;
    r.rotation = parent.rotation + child.rotation;
    const glm::vec2 offset = glm::rotate(parent.scale * glm::vec2(child.position), parent.rotation);
    r.position = glm::vec3(glm::vec2(parent.position) + offset, parent.position.z + child.position.z);
    return r;
}

void TransformConcat_glm(benchmark::State& state) {
    const Inputs& in = Data();
    EachOfBatch(state, [&](int i) { return GlmConcat(in.glm[i], in.glm[Next(i)]); });
}

// Inverse concatenation: another transform seen from this one.

void TransformInverseConcat_ours(benchmark::State& state) {
    const Inputs& in = Data();
    EachOfBatch(state, [&](int i) { return in.ours[i].InverseConcat(in.ours[Next(i)]); });
}

GlmTransform GlmInverseConcat(const GlmTransform& self, const GlmTransform& other) {
    GlmTransform r;
    r.scale = other.scale / self.scale;
    r.rotation = other.rotation - self.rotation;
    const glm::vec2 turned = glm::rotate(glm::vec2(other.position) - glm::vec2(self.position), -self.rotation);
    r.position = glm::vec3(turned / self.scale, 0.0f);
    return r;
}

void TransformInverseConcat_glm(benchmark::State& state) {
    const Inputs& in = Data();
    EachOfBatch(state, [&](int i) { return GlmInverseConcat(in.glm[i], in.glm[Next(i)]); });
}

// Inverse matrix

void TransformInverse_ours(benchmark::State& state) {
    const Inputs& in = Data();
    EachOfBatch(state, [&](int i) { return in.ours[i].GetInvMatrix(); });
}

float GlmInverseFactor(float s) { return (s > -1e-5f && s < 1e-5f) ? 0.0f : 1.0f / s; }

void TransformInverse_glm(benchmark::State& state) {
    const Inputs& in = Data();
    EachOfBatch(state, [&](int i) {
        const GlmTransform& t = in.glm[i];
        const glm::vec2 inverseScale(GlmInverseFactor(t.scale.x), GlmInverseFactor(t.scale.y));
        return glm::translate(glm::rotate(glm::scale(glm::mat3(1.0f), inverseScale), -t.rotation),
                              -glm::vec2(t.position));
    });
}

// 3x3 product

void Mtx33Product_ours(benchmark::State& state) {
    const Inputs& in = Data();
    EachOfBatch(state, [&](int i) { return in.mtx[i] * in.mtx[Next(i)]; });
}

void Mtx33Product_glm(benchmark::State& state) {
    const Inputs& in = Data();
    EachOfBatch(state, [&](int i) { return in.glmMtx[i] * in.glmMtx[Next(i)]; });
}

// 2D normalisation, with the library's rule for short vectors on both sides.

void Vec2Normalize_ours(benchmark::State& state) {
    const Inputs& in = Data();
    EachOfBatch(state, [&](int i) { return in.vec[i].Normalize(); });
}

void Vec2Normalize_glm(benchmark::State& state) {
    const Inputs& in = Data();
    EachOfBatch(state, [&](int i) {
        const glm::vec2 v = in.glmVec[i];
        const float length = glm::length(v);
        return length < 1e-5f ? glm::vec2(0.0f) : v / length;
    });
}

BENCHMARK(TransformConcat_ours);
BENCHMARK(TransformConcat_glm);
BENCHMARK(TransformInverseConcat_ours);
BENCHMARK(TransformInverseConcat_glm);
BENCHMARK(TransformInverse_ours);
BENCHMARK(TransformInverse_glm);
BENCHMARK(Mtx33Product_ours);
BENCHMARK(Mtx33Product_glm);
BENCHMARK(Vec2Normalize_ours);
BENCHMARK(Vec2Normalize_glm);

// Keeps each plain run's CPU time so the pairs can be compared once all have run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                mTimes[run.benchmark_name()] = run.GetAdjustedCPUTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatios() const {
        const std::string suffix = "_ours";
        for (const auto& [name, ours] : mTimes) {
            if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
                continue;
            }
            const std::string base = name.substr(0, name.size() - suffix.size());
            const auto peer = mTimes.find(base + "_glm");
            if (peer != mTimes.end() && peer->second > 0.0) {
                std::printf("ratio ours/glm %-24s %.3f\n", base.c_str(), ours / peer->second);
            }
        }
    }

private:
    std::map<std::string, double> mTimes;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
