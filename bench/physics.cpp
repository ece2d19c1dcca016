// One frame of physics with 64 dynamic boxes resting on a tile map of 500, 2,000 and 4,000
// static boxes: our rigid-body step and three collision passes (with the static grid, and
// testing every static as the reference), and Box2D stepping the same bodies and boxes. After
// the runs a table gives each time per frame, its growth from size to size and the ratio to Box2D.
#include "Engine/App/Scene.h"
#include "Engine/Core/Factory.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Singleton.h"
#include "Engine/Core/Space.h"
#include "Engine/Core/TransformComp.h"
#include "Engine/Physics/Collisions.h"
#include "Engine/Physics/Physics.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace ZEL;

constexpr int kDynamic = 64;
constexpr int kMapWidth = 200;
constexpr int kSettleFrames = 120;
constexpr float kFrame = 1.0f / 60.0f;
const std::vector<int64_t> kSizes = {500, 2000, 4000};

// Tile centres: full rows from the top one (y = 0) down, as a level's ground.
ZEVec2 TileCentre(int index) {
    return ZEVec2(static_cast<float>(index % kMapWidth) + 0.5f, -static_cast<float>(index / kMapWidth) - 0.5f);
}
// Dynamic boxes spread along the top row, just above it.
ZEVec2 BodyStart(int index) {
    return ZEVec2(3.0f * static_cast<float>(index) + 1.5f, 0.45f);
}

// The map is one object with one box per tile, as the tile map builds its colliders.
class ZelScene {
public:
    ZelScene(int tiles, bool broadPhase) {
        mSpace = new Space();
        mSpace->mName = "Main";
        mSpace->mSpace = mSpace;
        GetSingleton<Scene>()->mSpaces.push_back(mSpace);
        Collisions* collisions = GetSingleton<Collisions>();
        collisions->Initialize();
        collisions->mBroadPhase = broadPhase;

        GameObject* map = NewObject(ZEVec2(0, 0));
        rigidbody* mapBody = map->AddComp<rigidbody>();
        mapBody->mDynamic = false;
        for (int i = 0; i < tiles; ++i) {
            auto* box = map->AddComp<ZELBoxCollider2D>();
            box->mSize = ZEVec2(1, 1);
            box->mOffset = TileCentre(i);
            box->mIsStatic = true;
        }
        Begin(map);
        for (int i = 0; i < kDynamic; ++i) {
            GameObject* object = NewObject(BodyStart(i));
            rigidbody* body = object->AddComp<rigidbody>();
            body->mInvMass = 1.0f;
            body->mGravity = ZEVec2(0, -10);
            object->AddComp<ZELBoxCollider2D>()->mSize = ZEVec2(0.8f, 0.8f);
            Begin(object);
        }
        for (int i = 0; i < kSettleFrames; ++i)
            Frame();
    }
    ~ZelScene() {
        GetSingleton<Collisions>()->Reset();
        GetSingleton<Scene>()->RemoveSpaces();
        DeleteSingletons();
    }

    // What the frame loop does for physics: the bodies' step, the transforms, the passes.
    void Frame() {
        auto& bodies = GetSingleton<Physics>()->mBodies;
        for (size_t i = 0; i < bodies.size(); ++i)
            if (bodies[i]->mEnabled)
                bodies[i]->Update();
        UpdateTransforms();
        GetSingleton<Collisions>()->Update();
    }
    // The first pass's contacts: the later passes find what the first one left.
    size_t Contacts() const { return GetSingleton<Collisions>()->mPrevPairs.size(); }

private:
    GameObject* NewObject(ZEVec2 position) {
        GameObject* object = GetSingleton<Factory>()->Create<GameObject>();
        mSpace->AddChild(object, true);
        auto* transform = object->AddComp<TransformComp>();
        transform->mLocal.mPosition = ZEVec3(position, 0.0f);
        return object;
    }
    void Begin(GameObject* object) {
        object->Initialize();
        object->Start();
        UpdateTransforms();
    }
    void UpdateTransforms() {
        for (TransformComp* root : mSpace->mRootTransforms)
            root->Update();
    }

    Space* mSpace = nullptr;
};

class Box2DScene {
public:
    explicit Box2DScene(int tiles) : mWorld(b2Vec2(0.0f, -10.0f)) {
        // Our bodies never sleep; resting Box2D bodies must not either for a like comparison.
        mWorld.SetAllowSleeping(false);
        b2BodyDef mapDef;
        b2Body* map = mWorld.CreateBody(&mapDef);
        for (int i = 0; i < tiles; ++i) {
            const ZEVec2 c = TileCentre(i);
            b2PolygonShape tile;
            tile.SetAsBox(0.5f, 0.5f, b2Vec2(c.x, c.y), 0.0f);
            map->CreateFixture(&tile, 0.0f);
        }
        for (int i = 0; i < kDynamic; ++i) {
            const ZEVec2 p = BodyStart(i);
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position.Set(p.x, p.y);
            def.fixedRotation = true;
            b2Body* body = mWorld.CreateBody(&def);
            b2PolygonShape shape;
            shape.SetAsBox(0.4f, 0.4f);
            b2FixtureDef fixture;
            fixture.shape = &shape;
            fixture.density = 1.0f;
            fixture.restitution = 0.7f;
            body->CreateFixture(&fixture);
        }
        for (int i = 0; i < kSettleFrames; ++i)
            Frame();
    }
    void Frame() { mWorld.Step(kFrame, 8, 3); }
    int Contacts() const { return mWorld.GetContactCount(); }

private:
    b2World mWorld;
};

void ZelFrames(benchmark::State& state, bool broadPhase) {
    ZelScene scene(static_cast<int>(state.range(0)), broadPhase);
    for (auto _ : state)
        scene.Frame();
    state.counters["contacts"] = static_cast<double>(scene.Contacts());
}

void BM_ZelFrame(benchmark::State& state) {
    ZelFrames(state, true);
}

void BM_ZelFrameTestingEveryStatic(benchmark::State& state) {
    ZelFrames(state, false);
}

void BM_Box2DStep(benchmark::State& state) {
    Box2DScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state)
        scene.Frame();
    state.counters["contacts"] = scene.Contacts();
}

// Keeps each run's time per frame for the table after the runs.
class TableReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // With repetitions, the mean stands for the size.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "mean")
                continue;
            mMicros[run.run_name.function_name][std::stoll(run.run_name.args)] =
                run.GetAdjustedRealTime() * (run.time_unit == benchmark::kMillisecond ? 1000.0 : 1.0);
        }
    }
    void PrintTable() const {
        const auto box2d = mMicros.find("BM_Box2DStep");
        std::printf("\nTime per frame (microseconds), growth from the size before, ratio to Box2D:\n");
        std::printf("%-32s %8s %10s %8s %10s\n", "", "statics", "us/frame", "growth", "vs Box2D");
        for (const auto& [name, bySize] : mMicros) {
            double previous = 0.0;
            for (const auto& [size, micros] : bySize) {
                char growth[16] = "-";
                if (previous > 0.0)
                    std::snprintf(growth, sizeof growth, "x%.2f", micros / previous);
                char ratio[16] = "-";
                if (name != "BM_Box2DStep" && box2d != mMicros.end() && box2d->second.count(size))
                    std::snprintf(ratio, sizeof ratio, "%.2f", micros / box2d->second.at(size));
                std::printf("%-32s %8lld %10.1f %8s %10s\n", name.c_str(), static_cast<long long>(size), micros, growth, ratio);
                previous = micros;
            }
        }
    }

private:
    std::map<std::string, std::map<int64_t, double>> mMicros;
};

} // namespace

BENCHMARK(BM_ZelFrame)->ArgsProduct({kSizes})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ZelFrameTestingEveryStatic)->ArgsProduct({kSizes})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Box2DStep)->ArgsProduct({kSizes})->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintTable();
    benchmark::Shutdown();
    return 0;
}
