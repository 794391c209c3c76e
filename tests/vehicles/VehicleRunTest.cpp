// Whole runs with a vehicle on map 1 through the simulation mode: the rider holds on at the
// launch, the vehicle drives forward, parts break off and score, eject throws the rider off,
// and every run reaches the end panel within 60 s of game time. The default pass plays a few
// vehicles (cheap, showcase, heavy, the hard-gripping one) on two seeds; LongVehicleSweep
// plays all eighteen on ten seeds.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "game/Simulation.h"
#include "ragdoll/StickMan.h"
#include "ragdoll/StickManPart.h"
#include "run/GamePlayCTL.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehiclePart.h"

namespace {

SimulationOptions Run(int vehicle, uint64_t seed) {
    SimulationOptions o;
    o.map = 1;
    o.vehicle = vehicle;
    o.power = 0.8f;
    o.seed = seed;
    o.timeLimit = 60;
    return o;
}

eng::Rigidbody* Chassis(Vehicle* v) {
    return v->_pushBody.get();
}

struct Tally {
    int broke = 0;   ///< seeds where parts broke off
    int scored = 0;  ///< seeds with VehicleBreak points
};

/// One run, watched: holds on at the launch, moves forward, finishes in time.
void PlayOne(int vehicle, uint64_t seed, Tally& tally) {
    SCOPED_TRACE(testing::Message() << "vehicle " << vehicle << " seed " << seed);
    SimulatedRun sim(Run(vehicle, seed));
    ASSERT_TRUE(sim.EnterMap());
    GamePlayCTL* run = GamePlayCTL::_instance;
    Vehicle* v = run->_CurrentVehicle.get();
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->ID, vehicle);
    float startX = Chassis(v)->Position().x;
    ASSERT_TRUE(sim.Launch());
    StickMan* man = run->_StickManCurrent.get();
    EXPECT_FALSE(man->_HolderJoint.empty()) << "a hand holder joint is made at the launch";
    EXPECT_TRUE(man->_IsHolderVehicle);
    for (int i = 0; i < 30; ++i) sim.StepRun();
    if (Chassis(v)) {
        EXPECT_GT(Chassis(v)->Position().x, startX + 0.5f) << "drives forward";
    }
    ASSERT_TRUE(sim.Finish());
    SimulationResult r = sim.Result();
    EXPECT_LE(r.gameSeconds, 60);
    if (r.vehicleParts > 0) ++tally.broke;
    if (r.categories["VehicleBreak"] > 0) ++tally.scored;
}

/// Eject right after the launch lets go of the vehicle and throws the rider clear of it.
void EjectOne(int vehicle) {
    SCOPED_TRACE(testing::Message() << "vehicle " << vehicle);
    SimulatedRun sim(Run(vehicle, 1));
    ASSERT_TRUE(sim.EnterMap());
    ASSERT_TRUE(sim.Launch());
    GamePlayCTL* run = GamePlayCTL::_instance;
    StickMan* man = run->_StickManCurrent.get();
    ASSERT_TRUE(man->_CheckHolder());
    eng::Rigidbody* pelvis = man->Part("spine1")->GetComponent<eng::Rigidbody>();
    eng::Rigidbody* chassis = Chassis(run->_CurrentVehicle.get());
    auto apart = [&] { return (pelvis->Position() - chassis->Position()).Length(); };
    float before = apart();
    run->Eject();
    sim.StepRun();
    EXPECT_FALSE(man->_CheckHolder());
    EXPECT_FALSE(man->_IsHolderVehicle);
    // Thrown: within a second of game time (a bone break may slow it down) the body rises well
    // above where it sat: the pelvis, or the chest when the eject's pull tears the torso from
    // legs caught in a cab. (In a tub or a wheelchair the thrown body may drag the light
    // vehicle along, so the distance to the chassis is only recorded.)
    eng::Rigidbody* chest = man->Part("spine3")->GetComponent<eng::Rigidbody>();
    float most = 0, rise = 0, y0 = pelvis->Position().y, c0 = chest->Position().y;
    double until = sim.Engine().time.time + 1.0;
    while (sim.Engine().time.time < until) {
        sim.StepRun();
        most = std::max(most, apart() - before);
        rise = std::max({rise, pelvis->Position().y - y0, chest->Position().y - c0});
    }
    testing::Test::RecordProperty("eject_" + std::to_string(vehicle) + "_apart",
                                  std::to_string(most));
    EXPECT_GT(rise, 1.0f);
}

void Sweep(const std::vector<int>& vehicles, int seeds) {
    for (int vehicle : vehicles) {
        Tally tally;
        for (int seed = 1; seed <= seeds; ++seed) PlayOne(vehicle, uint64_t(seed), tally);
        EXPECT_GT(tally.broke, 0) << "vehicle " << vehicle << ": parts break off in some seed";
        EXPECT_GT(tally.scored, 0) << "vehicle " << vehicle << ": VehicleBreak scores";
        EjectOne(vehicle);
    }
}

}  // namespace

TEST(VehicleRun, AFewVehiclesHoldOnDriveBreakAndFinish) {
    Sweep({2, 13, 17, 18}, 2);
}

TEST(LongVehicleSweep, EveryVehicleOnTenSeeds) {
    std::vector<int> all;
    for (int v = 1; v <= 18; ++v) all.push_back(v);
    Sweep(all, 10);
}
