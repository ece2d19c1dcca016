// The per-frame costs of the object model: a message send to its handlers, and the component
// lookups that game components make every frame.
#include "Engine/Core/Component.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/MessageDispatcher.h"
#include "Engine/Core/Singleton.h"
#include "Engine/Core/TransformComp.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace ZEL {
namespace {

class Tick : public ZELMessage {
public:
    ZEL_TYPE(Tick, ZELMessage)
};

struct Counter {
    long mCount = 0;
    void OnTick(Tick*) { ++mCount; }
};

void BM_SendToHandlers(benchmark::State& state) {
    const int handlers = static_cast<int>(state.range(0));
    // Sized once, since Subscribe is handed each element's address and a later reallocation would
    // leave those pointers dangling.
    std::vector<Counter> listeners(static_cast<size_t>(handlers));
    // Only the address matters here: it is the sender given to both Subscribe and SendMessage.
    int sender = 0;
    ZELMessageDispatcher* dispatcher = Dispatcher();
    for (Counter& listener : listeners)
        dispatcher->Subscribe(&sender, &listener, &Counter::OnTick);
    Tick tick;
    for (auto _ : state)
        dispatcher->SendMessage(&sender, &tick);
    // front() needs at least one listener, so every Arg must be 1 or more.
    benchmark::DoNotOptimize(listeners.front().mCount);
    // An item is one handler call, not one send: with Arg(100), 1,000 iterations count as 100,000
    // items.
    state.SetItemsProcessed(state.iterations() * handlers);
    DeleteSingletons();
}
BENCHMARK(BM_SendToHandlers)->Arg(1)->Arg(10)->Arg(100);

// Components a game object typically carries before the one asked for.
template <int N>
class Filler : public IComp {
public:
    ZEL_TYPE(Filler, IComp)
    void AddToSystem() override {}
    void RemoveFromSystem() override {}
};

// TransformComp goes in last, behind four fillers. The caller owns the returned object and must
// delete it.
GameObject* MakeLoadedObject() {
    auto* object = new GameObject();
    object->AddComp<Filler<0>>();
    object->AddComp<Filler<1>>();
    object->AddComp<Filler<2>>();
    object->AddComp<Filler<3>>();
    object->AddComp<TransformComp>();
    return object;
}

void BM_GetCompByClass(benchmark::State& state) {
    GameObject* object = MakeLoadedObject();
    for (auto _ : state)
        benchmark::DoNotOptimize(object->GetComp<TransformComp>());
    // Deleted ahead of DeleteSingletons, so the object's destructor runs before that teardown.
    delete object;
    DeleteSingletons();
}
BENCHMARK(BM_GetCompByClass);

// Same object and target as BM_GetCompByClass, so the two timings differ by the lookup key: a
// string instead of a type.
void BM_GetCompByName(benchmark::State& state) {
    GameObject* object = MakeLoadedObject();
    for (auto _ : state)
        benchmark::DoNotOptimize(object->GetComp("TransformComp"));
    delete object;
    DeleteSingletons();
}
BENCHMARK(BM_GetCompByName);

} // namespace
} // namespace ZEL

BENCHMARK_MAIN();
