// The crash scene with a vehicle: one physics step of the real game (the FixedUpdate of every
// game component of the doll and the vehicle, the physics step and the contact and break
// callbacks it sends to them) against the bare physics of the same step (the solver's own
// step), both timed inside the same step of one seeded run on map 1, for the two seconds after
// the launch. Timing both sides in one run keeps them on the same bodies doing the same thing;
// a second copy run without the game logic would drift away after the launch. The solver's
// step is read through Bullet's profile zones; the physics layer's own
// bookkeeping around it (body sync, contact and break collection) counts on the game side, so
// the ratio is an upper bound of what the game logic costs. Counters are medians and worst
// cases in microseconds and the ratio of the medians (the goal is at most 1.2).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/Simulation.h"

// Bullet's profile hooks (LinearMath; its header is not on the engine's public include path).
using btEnterProfileZoneFunc = void(const char*);
using btLeaveProfileZoneFunc = void();
btEnterProfileZoneFunc* btGetCurrentEnterProfileZoneFunc();
btLeaveProfileZoneFunc* btGetCurrentLeaveProfileZoneFunc();
void btSetCustomEnterProfileZoneFunc(btEnterProfileZoneFunc* enterFunc);
void btSetCustomLeaveProfileZoneFunc(btLeaveProfileZoneFunc* leaveFunc);

namespace {

const bool quiet = (eng::log::SetQuiet(true), true);
constexpr int kSteps = 120;

using Clock = std::chrono::steady_clock;

double Us(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

// Bullet's own step (its zones "internalSingleStepSimulation": collision detection, solver,
// integration; and "synchronizeMotionStates"), summed over one physics step.
int zoneDepth = 0;
bool inSolverZone = false;
Clock::time_point solverStart;
Clock::duration solverTime{};

void EnterZone(const char* name) {
    if (zoneDepth++ == 0 && (std::strcmp(name, "internalSingleStepSimulation") == 0 ||
                             std::strcmp(name, "synchronizeMotionStates") == 0)) {
        inSolverZone = true;
        solverStart = Clock::now();
    }
}

void LeaveZone() {
    if (--zoneDepth == 0 && inSolverZone) {
        solverTime += Clock::now() - solverStart;
        inSolverZone = false;
    }
}

/// Created before the doll and the vehicle, so its FixedUpdate runs first in every step: it
/// marks the start of the step.
class StepStart : public eng::Component {
  public:
    Clock::time_point at;
    void FixedUpdate() override { at = Clock::now(); }
};

SimulationOptions Run(int vehicle, uint64_t seed) {
    SimulationOptions o;
    o.map = 1;
    o.vehicle = vehicle;
    o.power = 0.8f;
    o.seed = seed;
    return o;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double Worst(const std::vector<double>& v) {
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

void BM_CrashStepWithVehicle(benchmark::State& state) {
    int vehicle = int(state.range(0));
    std::vector<double> game, physics, bare;
    uint64_t seed = 1;
    btEnterProfileZoneFunc* oldEnter = btGetCurrentEnterProfileZoneFunc();
    btLeaveProfileZoneFunc* oldLeave = btGetCurrentLeaveProfileZoneFunc();
    btSetCustomEnterProfileZoneFunc(EnterZone);
    btSetCustomLeaveProfileZoneFunc(LeaveZone);
    for (auto _ : state) {
        SimulatedRun sim(Run(vehicle, seed++));
        eng::Engine& e = sim.Engine();
        StepStart* start = e.CreateNode("bench step start")->AddComponent<StepStart>();
        if (!sim.EnterMap() || !sim.Launch()) {
            state.SkipWithError("the run did not launch");
            break;
        }
        eng::PhysicsWorld* world = eng::PhysicsWorld::Current();
        e.SetPhysicsStep([&](float dt) {
            solverTime = {};
            auto t0 = Clock::now();
            world->Step(dt);
            auto t1 = Clock::now();
            game.push_back(Us(t1 - start->at));
            physics.push_back(Us(t1 - t0));
            bare.push_back(Us(solverTime));
        });
        const size_t until = physics.size() + kSteps;
        while (physics.size() < until && !sim.StepRun()) {
        }
        e.SetPhysicsStep([world](float dt) { world->Step(dt); });
    }
    btSetCustomEnterProfileZoneFunc(oldEnter);
    btSetCustomLeaveProfileZoneFunc(oldLeave);
    double g = Median(game), p = Median(physics), b = Median(bare);
    state.counters["game_step_us_median"] = g;
    state.counters["game_step_us_worst"] = Worst(game);
    state.counters["physics_step_us_median"] = p;
    state.counters["physics_step_us_worst"] = Worst(physics);
    state.counters["bare_step_us_median"] = b;
    state.counters["bare_step_us_worst"] = Worst(bare);
    state.counters["ratio"] = b > 0 ? g / b : 0;
    state.counters["ratio_to_layer"] = p > 0 ? g / p : 0;
}
BENCHMARK(BM_CrashStepWithVehicle)
    ->Arg(13)
    ->Arg(14)
    ->Arg(17)
    ->Arg(3)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace
