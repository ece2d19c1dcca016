// One frame of physics with 64 dynamic boxes resting on a tile map of 500, 2,000 and 4,000
// static boxes: our rigid-body step and three collision passes (with the static grid, and
// testing every static as the reference), and Box2D stepping the same bodies and boxes, in
// repetitions run in a random interleaving. After the runs come the ratios to Box2D and the
// growth from size to size, medians over the repetitions.
#include "Engine/App/Scene.h"
#include "Engine/Core/Factory.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Singleton.h"
#include "Engine/Core/Space.h"
#include "Engine/Core/TransformComp.h"
#include "Engine/Physics/Collisions.h"
#include "Engine/Physics/Physics.h"

#include "RatioKit.h"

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

} // namespace

BENCHMARK(BM_ZelFrame)->ArgsProduct({kSizes})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ZelFrameTestingEveryStatic)->ArgsProduct({kSizes})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Box2DStep)->ArgsProduct({kSizes})->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    std::vector<char*> arguments = ZEL::Bench::InterleavedArguments(argc, argv, 12, 0.1);
    int count = static_cast<int>(arguments.size()) - 1;
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data()))
        return 1;
    ZEL::Bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nTime per frame against Box2D's step of the same scene, and growth with the statics:\n");
    for (int64_t size : kSizes) {
        const std::string n = std::to_string(size);
        reporter.AddRatio("collisions_" + n + "_vs_box2d", "BM_ZelFrame/" + n, "BM_Box2DStep/" + n, size == 4000);
        reporter.AddRatio("collisions_every_static_" + n + "_vs_box2d", "BM_ZelFrameTestingEveryStatic/" + n,
                          "BM_Box2DStep/" + n, false);
    }
    reporter.AddRatio("collisions_growth_500_to_2000", "BM_ZelFrame/2000", "BM_ZelFrame/500", false);
    reporter.AddRatio("collisions_growth_2000_to_4000", "BM_ZelFrame/4000", "BM_ZelFrame/2000");
    reporter.AddRatio("box2d_growth_2000_to_4000", "BM_Box2DStep/4000", "BM_Box2DStep/2000", false);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
