// One engine frame with many components: the per-frame cost of the lifecycle walk itself.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"

namespace {

struct Ticker : eng::Component {
    int ticks = 0;
    void Update() override { ++ticks; }
    void FixedUpdate() override { ++ticks; }
};

struct Passive : eng::Component {};  // no hooks: never visited per frame

template <typename C>
void BM_Frame(benchmark::State& state) {
    eng::Engine engine;
    const int count = int(state.range(0));
    for (int i = 0; i < count; ++i) engine.CreateNode("n")->AddComponent<C>();
    engine.StepFrame(1.0 / 60.0);  // Start calls out of the way
    for (auto _ : state) engine.StepFrame(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * count);
}

BENCHMARK(BM_Frame<Ticker>)->Name("EngineFrame/UpdatingComponents")->Arg(1000);
BENCHMARK(BM_Frame<Passive>)->Name("EngineFrame/IdleComponents")->Arg(1000);

}  // namespace
