// The hot 2D paths of the math library against the same work done with glm. Each pair runs one
// call per element over the same seeded inputs, in repetitions run in a random interleaving; the
// inverses are measured against glm's own closed-form calls (glm::affineInverse for a
// transform's matrix, glm::inverse for general matrices). The last lines print the ratio of our
// median time to glm's (below 1 is faster).
#include "Engine/Math/Math.h"
#include "RatioKit.h"

#include <benchmark/benchmark.h>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/matrix_inverse.hpp>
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
    std::vector<ZEMtx44> mtx44;
    std::vector<glm::mat4> glmMtx44;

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
            ZEMtx44 m4;
            glm::mat4 g4;
            for (int row = 0; row < 4; ++row) {
                for (int col = 0; col < 4; ++col) {
                    m4(row, col) = value(engine);
                    g4[col][row] = m4(row, col);
                }
            }
            mtx44.push_back(m4);
            glmMtx44.push_back(g4);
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

// One call per element of the batch, each result kept from the optimiser (a call may return
// the destination it wrote, by reference).
template <class Call>
void EachOfBatch(benchmark::State& state, Call call) {
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) {
            decltype(auto) result = call(i);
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

// glm's own closed form for the inverse of an affine matrix, on the matrix of the same
// transform, built with glm's calls.
void TransformInverse_glm(benchmark::State& state) {
    const Inputs& in = Data();
    EachOfBatch(state, [&](int i) {
        const GlmTransform& t = in.glm[i];
        const glm::mat3 m = glm::scale(glm::rotate(glm::translate(glm::mat3(1.0f), glm::vec2(t.position)), t.rotation), t.scale);
        return glm::affineInverse(m);
    });
}

// General inverses of the same seeded matrices.

void Mtx33Inverse_ours(benchmark::State& state) {
    const Inputs& in = Data();
    // A singular input leaves the destination as it was, so a caller's destination already holds
    // a matrix: one kept across the calls, as a caller's member would be, and itself kept from
    // the optimiser, times the inverse alone, not the building and copying of a matrix per call.
    ZEMtx33 r;
    EachOfBatch(state, [&](int i) -> const ZEMtx33& {
        ZEMtx33 m = in.mtx[i];
        ZEMtx33Inverse(&r, &m);
        return r;
    });
}

void Mtx33Inverse_glm(benchmark::State& state) {
    const Inputs& in = Data();
    EachOfBatch(state, [&](int i) { return glm::inverse(in.glmMtx[i]); });
}

void Mtx44Inverse_ours(benchmark::State& state) {
    const Inputs& in = Data();
    EachOfBatch(state, [&](int i) { return in.mtx44[i].Inverse(); });
}

void Mtx44Inverse_glm(benchmark::State& state) {
    const Inputs& in = Data();
    EachOfBatch(state, [&](int i) { return glm::inverse(in.glmMtx44[i]); });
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
BENCHMARK(Mtx33Inverse_ours);
BENCHMARK(Mtx33Inverse_glm);
BENCHMARK(Mtx44Inverse_ours);
BENCHMARK(Mtx44Inverse_glm);
BENCHMARK(Mtx33Product_ours);
BENCHMARK(Mtx33Product_glm);
BENCHMARK(Vec2Normalize_ours);
BENCHMARK(Vec2Normalize_glm);

} // namespace

int main(int argc, char** argv) {
    std::vector<char*> arguments = ZEL::Bench::InterleavedArguments(argc, argv, 15, 0.05);
    int count = static_cast<int>(arguments.size()) - 1;
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data()))
        return 1;
    ZEL::Bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nOur time against glm's for the same work:\n");
    const std::pair<const char*, const char*> ops[] = {
        {"transform_concat", "TransformConcat"},        {"transform_inverse_concat", "TransformInverseConcat"},
        {"transform_inverse", "TransformInverse"},      {"mtx33_inverse", "Mtx33Inverse"},
        {"mtx44_inverse", "Mtx44Inverse"},              {"mtx33_product", "Mtx33Product"},
        {"vec2_normalize", "Vec2Normalize"}};
    for (const auto& [name, bench] : ops)
        reporter.AddRatio(std::string("math_") + name + "_vs_glm", std::string(bench) + "_ours", std::string(bench) + "_glm");
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
