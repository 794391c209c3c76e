// Whole-run throughput of the simulation mode: one run on map 1 without a vehicle, from loading
// the game scene to the end panel's count-up, as `--simulate` plays it. The figure that matters
// is game_s_per_s (simulated game seconds per wall-clock second; the goal is at least 200);
// the median over the repetitions is the one to quote. A second case leaves the scene load out.
// A third measures one frame of a live run as the window plays it: the frame's logic, physics
// and drawing at 1280 x 720 on the software rasteriser (CPU time per frame).
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/RasterBackend.h"
#include "engine/render/Renderer.h"
#include "game/Simulation.h"

namespace {

// Every run logs its start and end; a benchmark's output should hold only its figures.
const bool quiet = (eng::log::SetQuiet(true), true);

SimulationOptions Map1(uint64_t seed) {
    SimulationOptions o;
    o.map = 1;
    o.vehicle = 0;
    o.power = 0.8f;
    o.seed = seed;
    return o;
}

/// Load, set-up, launch, crash, countdown and count-up: what one `--simulate` costs.
void BM_WholeRunMap1(benchmark::State& state) {
    double gameSeconds = 0;
    uint64_t seed = 1;
    for (auto _ : state) {
        SimulatedRun sim(Map1(seed++));
        if (!sim.Ready() || !sim.EnterMap() || !sim.Launch() || !sim.Finish()) {
            state.SkipWithError("the run did not reach the end panel");
            break;
        }
        gameSeconds += sim.Engine().time.time;
    }
    state.counters["game_s_per_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["game_s_per_run"] =
        benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WholeRunMap1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

/// The run alone, from the release to the end of the count-up (the scene is built untimed).
void BM_RunAfterLaunchMap1(benchmark::State& state) {
    double gameSeconds = 0;
    uint64_t seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        auto sim = std::make_unique<SimulatedRun>(Map1(seed++));
        bool ok = sim->Ready() && sim->EnterMap() && sim->Launch();
        double start = sim->Engine().time.time;
        state.ResumeTiming();
        if (!ok || !sim->Finish()) {
            state.SkipWithError("the run did not reach the end panel");
            break;
        }
        gameSeconds += sim->Engine().time.time - start;
        state.PauseTiming();  // tearing the scene down is not part of the run
        sim.reset();
        state.ResumeTiming();
    }
    state.counters["game_s_per_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RunAfterLaunchMap1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

/// One frame of a run from the release on (the crash, the countdown, the end panel), drawn
/// off screen as a window without a GPU draws it. A run that ends is replaced, untimed.
void BM_LiveRunFrameMap1(benchmark::State& state) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
    eng::screen::SetSize(1280, 720);
    auto backend = std::make_unique<eng::RasterBackend>(surface);
    eng::Renderer renderer(*backend);
    std::unique_ptr<SimulatedRun> sim;
    uint64_t seed = 1;
    auto fresh = [&] {
        sim.reset();
        sim = std::make_unique<SimulatedRun>(Map1(seed++));
        renderer.Install(sim->Engine());
        return sim->Ready() && sim->EnterMap() && sim->Launch();
    };
    bool ok = fresh();
    int64_t frames = 0;
    for (auto _ : state) {
        if (!ok) {
            state.SkipWithError("the run did not start");
            break;
        }
        if (sim->StepRun()) {
            state.PauseTiming();
            ok = fresh();
            state.ResumeTiming();
        }
        ++frames;
    }
    state.counters["frames"] = double(frames);
    sim.reset();
    backend.reset();
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_LiveRunFrameMap1)
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
