// The crash lab's wall time for one plan (300 runs on map 1) on one worker and on every core:
// the speed-up is what the lab is for. Real time, one iteration each: the runs are the work.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "game/CrashLab.h"

namespace {

void BM_CrashLab(benchmark::State& state) {
    LabOptions o;
    o.runs = 300;
    o.maps = {1};
    o.vehicles = {0};
    o.jobs = int(state.range(0));
    eng::log::SetQuiet(true);
    double simulated = 0;
    for (auto _ : state) {
        LabReport r;
        std::string error;
        if (!RunCrashLab(o, r, error)) state.SkipWithError(error.c_str());
        simulated = r.timing.value("simulatedSeconds", 0.0);
    }
    state.counters["runs"] = o.runs;
    state.counters["simulated_s"] = simulated;
    state.counters["sim_s_per_wall_s"] =
        benchmark::Counter(simulated * double(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_CrashLab)
    ->Arg(1)
    ->Arg(sysconf(_SC_NPROCESSORS_ONLN))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(3);
