// The cost of the hazards: launches of the real character through a track with 20 hazards of
// mixed kinds from their templates, per physics step, against the same scene with every hazard
// component disabled (bodies, colliders and the doll unchanged). A hazard changes where the
// doll goes and what it touches, so one launch alone compares two different crashes: each
// iteration runs eight launches (fill 0.3 to 1.0, 4 s each) and the figure is their mean.
// Building the scenes is not timed.
#include <benchmark/benchmark.h>

#include "../tests/hazards/HazardScene.h"
#include "hazards/Arrow.h"
#include "hazards/ArrowShotZone.h"
#include "hazards/Bomb.h"
#include "hazards/Bouncy.h"
#include "hazards/BowTurret.h"
#include "hazards/BrickWall.h"
#include "hazards/ChainBall.h"
#include "hazards/Conveyor.h"
#include "hazards/Lever.h"
#include "hazards/Piston.h"
#include "hazards/Saw.h"
#include "hazards/SpeedBost.h"
#include "hazards/Steam.h"

namespace {

using namespace hazard_test;

constexpr int kSteps = 240;

struct Placed {
    const char* kind;
    Vec3 at;
};

// 20 hazards along the first 40 units of track.
const Placed kTrack[] = {
    {"Saw", {4.6f, 2.3f, 0}},     {"Steam", {7, 0.3f, 0}},      {"Bouncy", {11.5f, 0, 0}},
    {"Bomb", {13, 0.7f, 0}},      {"Lever", {15, 0, 0}},        {"BowTurret", {17, 0.5f, 0}},
    {"ChainBall", {19, 5.6f, 0}}, {"BrickWall", {21, 0, 0}},    {"Conveyor", {25, 0.4f, 0}},
    {"Piston", {29, 0.75f, 0}},   {"Saw", {31, 1.0f, 0}},       {"Dynamite", {32.5f, 0.7f, 0}},
    {"SpeedBost", {34, 0, 0}},    {"Bouncy", {35.5f, 0, 0}},    {"Steam", {37, 0.3f, 0}},
    {"Lever", {38.5f, 0, 0}},     {"ChainBall", {40, 5.6f, 0}}, {"Bomb", {41, 0.7f, 0}},
    {"BowTurret", {43, 0.5f, 0}}, {"ArrowShotZone", {0, 0, 0}},
};

void DisableHazards(eng::Node* root) {
    auto off = [&](auto* tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        for (T* c : root->GetComponentsInChildren<T>(true)) c->SetEnabled(false);
    };
    off((Saw*)nullptr), off((Bomb*)nullptr), off((Arrow*)nullptr), off((ArrowShotZone*)nullptr);
    off((BowTurret*)nullptr), off((Lever*)nullptr), off((Bouncy*)nullptr), off((Steam*)nullptr);
    off((SpeedBost*)nullptr), off((Conveyor*)nullptr), off((ChainBall*)nullptr);
    off((BrickWall*)nullptr), off((Ground*)nullptr), off((Piston*)nullptr);
}

void BM_HazardTrack(benchmark::State& state) {
    const bool hazardsOn = state.range(0) != 0;
    double stepped = 0;
    for (auto _ : state) {
        for (int launch = 0; launch < 8; ++launch) {
            state.PauseTiming();
            auto s = std::make_unique<HazardScene>(7);
            s->Floor(0);
            StickMan* man = s->Spawn("Stickman", "1_Stand_NoVehicleNeck");
            for (const Placed& p : kTrack)
                if (eng::Node* t = eng::resources::LoadTemplate(std::string("Hazards/") + p.kind)) {
                    eng::Node* n = s->engine.Instantiate(t, p.at, eng::Quat{}, nullptr);
                    if (n->GetComponent<ArrowShotZone>())
                        n->GetComponent<eng::Collider>()->SetCenter({5, 2.5f, 0});
                }
            if (!hazardsOn) DisableHazards(s->engine.Root());
            s->Steps(2);
            man->_AddArowForce(0.3f + 0.1f * float(launch));
            state.ResumeTiming();
            for (int i = 0; i < kSteps; ++i) s->engine.StepFrame(1.0 / 60.0);
            state.PauseTiming();
            stepped += kSteps;
            s.reset();
            state.ResumeTiming();
        }
    }
    state.counters["us_per_step"] = benchmark::Counter(
        stepped * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HazardTrack)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
