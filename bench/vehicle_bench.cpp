// The crash scene with a vehicle: one physics step of the real game (the whole frame of a run on
// map 1 with the rider on a vehicle: physics plus every game component of the doll, the vehicle
// and the run) against the bare physics step of the same bodies, side by side in one run. Each
// repetition plays two copies of the same seeded run to the launch: the first goes on as the
// game plays it, the second with every game component switched off and only the physics world
// stepped. Both time the two seconds after the launch (the crash), step by step; frames of the
// game without exactly one physics step (slow motion) are left out. The counters are medians
// and worst cases in microseconds and the ratio of the medians (the goal is at most 1.2).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/Simulation.h"

namespace {

const bool quiet = (eng::log::SetQuiet(true), true);
constexpr int kSteps = 120;

using Clock = std::chrono::steady_clock;

double Us(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

SimulationOptions Run(int vehicle, uint64_t seed) {
    SimulationOptions o;
    o.map = 1;
    o.vehicle = vehicle;
    o.power = 0.8f;
    o.seed = seed;
    return o;
}

/// Every component of the scene that is not a body, a collider or a joint goes off.
void PhysicsOnly(eng::Node* n) {
    for (eng::Component* c : n->GetComponents<eng::Component>())
        if (!dynamic_cast<eng::Rigidbody*>(c) && !dynamic_cast<eng::Collider*>(c) &&
            !dynamic_cast<eng::Joint*>(c))
            c->SetEnabled(false);
    for (size_t i = 0; i < n->ChildCount(); ++i) PhysicsOnly(n->Child(i));
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BM_CrashStepWithVehicle(benchmark::State& state) {
    int vehicle = int(state.range(0));
    std::vector<double> game, bare;
    uint64_t seed = 1;
    for (auto _ : state) {
        {
            SimulatedRun sim(Run(vehicle, seed));
            if (!sim.EnterMap() || !sim.Launch()) {
                state.SkipWithError("the run did not launch");
                break;
            }
            eng::Engine& e = sim.Engine();
            for (int i = 0; i < kSteps; ++i) {
                int64_t before = e.time.fixedStepCount;
                auto t0 = Clock::now();
                sim.StepRun();
                auto t1 = Clock::now();
                if (e.time.fixedStepCount == before + 1) game.push_back(Us(t1 - t0));
            }
        }
        {
            SimulatedRun sim(Run(vehicle, seed));
            if (!sim.EnterMap() || !sim.Launch()) break;
            PhysicsOnly(sim.Engine().Root());
            eng::PhysicsWorld* world = eng::PhysicsWorld::Current();
            for (int i = 0; i < kSteps; ++i) {
                auto t0 = Clock::now();
                world->Step(1.0f / 60.0f);
                auto t1 = Clock::now();
                bare.push_back(Us(t1 - t0));
            }
        }
        ++seed;
    }
    double g = Median(game), b = Median(bare);
    state.counters["game_step_us_median"] = g;
    state.counters["bare_step_us_median"] = b;
    state.counters["game_step_us_worst"] =
        game.empty() ? 0 : *std::max_element(game.begin(), game.end());
    state.counters["bare_step_us_worst"] =
        bare.empty() ? 0 : *std::max_element(bare.begin(), bare.end());
    state.counters["ratio"] = b > 0 ? g / b : 0;
}
BENCHMARK(BM_CrashStepWithVehicle)
    ->Arg(13)
    ->Arg(14)
    ->Arg(17)
    ->Arg(3)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace
