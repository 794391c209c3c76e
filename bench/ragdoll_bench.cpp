// The character's own per-step logic: the controller's step (rest, ground search, air, flips,
// vehicle reach, posture), every body part's tear check and every anti-tunnelling guard, on
// the 14-part test doll. The physics step itself is left out: the world is not stepped while
// measuring, so each iteration sees the same state.
#include <benchmark/benchmark.h>

#include "../tests/ragdoll/TestDoll.h"
#include "ragdoll/DontGoThroughThings.h"

namespace {

using namespace ragdoll_test;

struct Rig {
    RagdollScene scene;
    Doll doll;
    std::vector<eng::Component*> steppers;  ///< in the engine's fixed-step order

    explicit Rig(Vec2 at, bool ground, bool vehicle) {
        if (ground) scene.Box("ground", {0, -0.5f}, {200, 1});
        if (vehicle) {
            scene.world.IgnoreLayerCollision(kCharacterLayer, kVehicleLayer);
            eng::Node* bike = scene.engine.CreateNode("bike");
            bike->AddComponent<Vehicle>()->ID = 13;
            eng::Node* frame = scene.engine.CreateNode("frame", bike);
            frame->SetLayer(kVehicleLayer);
            frame->SetPosition({at.x, at.y + 1.5f, 0});
            frame->AddComponent<eng::BoxCollider>()->SetSize({0.3f, 1.4f, 0.5f});
            frame->AddComponent<eng::Rigidbody>()->SetMass(100);
            frame->AddComponent<VehiclePart>();
        }
        doll = scene.Spawn(at);
        scene.Steps(1);
        doll.man->_AddArowForce(0.5f);
        scene.Steps(2);
        steppers.push_back(doll.man);
        for (const DollPartDef& p : DollParts()) {
            StickManPart* part = doll.Part(p.name);
            steppers.push_back(part);
            if (auto* guard = part->GetComponent<DontGoThroughThings>()) steppers.push_back(guard);
        }
    }
    void Step() {
        for (eng::Component* c : steppers) c->FixedUpdate();
    }
};

void Measure(benchmark::State& state, Rig& rig) {
    rig.scene.engine.time.inFixedStep = true;  // as inside the engine's fixed step
    for (auto _ : state) rig.Step();
    rig.scene.engine.time.inFixedStep = false;
    state.SetItemsProcessed(state.iterations());
}

/// High in the air: the ground search visits every part and link, one query ahead.
void BM_Flying(benchmark::State& state) {
    Rig rig({0, 100}, false, false);
    Measure(state, rig);
}

/// Falling toward the ground: the search fails, then the query ahead finds the ground.
void BM_AboutToLand(benchmark::State& state) {
    Rig rig({0, 0.3f}, true, false);
    rig.doll.Body("spine1")->SetVelocity({0, -3, 0});
    Measure(state, rig);
}

/// Riding: the reach query finds the vehicle every step.
void BM_Riding(benchmark::State& state) {
    Rig rig({0, 1}, true, true);
    Measure(state, rig);
}

/// A posture change in every step (the rare case): every spring is rewritten.
void BM_PostureChange(benchmark::State& state) {
    Rig rig({0, 100}, false, false);
    bool fly = false;
    for (auto _ : state) {
        rig.doll.man->SetAnim(fly ? StickMan::Type::Fly : StickMan::Type::Defend);
        fly = !fly;
        // The engine drops stopped spring routines at the end of every frame.
        rig.scene.engine.FlushDestroyed();
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_Flying)->Name("RagdollStep/Flying")->Repetitions(15)->ReportAggregatesOnly(true);
BENCHMARK(BM_AboutToLand)
    ->Name("RagdollStep/AboutToLand")
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Riding)->Name("RagdollStep/Riding")->Repetitions(15)->ReportAggregatesOnly(true);
BENCHMARK(BM_PostureChange)
    ->Name("RagdollStep/PostureChange")
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

}  // namespace
