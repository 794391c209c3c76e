// Pictures of every vehicle with its rider in the first pose of its set, close up in the
// set-up view of map 1 (screens/vehicle_<ID>.png), and of two showcase vehicles coming apart
// half a second after the launch (screens/vehicle_<ID>_crash.png): look at them after changing
// a vehicle. Each must show the world in detail.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Picture.h"
#include "engine/render/Screenshot.h"
#include "game/Simulation.h"
#include "profile/Func.h"
#include "run/CameraFl.h"
#include "run/GamePlayCTL.h"
#include "vehicles/Vehicle.h"

namespace {

constexpr int kW = 640, kH = 360;

std::string Shot(const std::string& name) {
    std::filesystem::create_directories(WRECKDOLL_BINARY_DIR "/screens");
    return std::string(WRECKDOLL_BINARY_DIR "/screens/") + name;
}

double Detail(const testpic::Picture& p) {
    testpic::Rgb first = p.At(0, 0);
    int differ = 0;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) differ += !testpic::Near(p.At(x, y), first, 6);
    return double(differ) / (p.w * p.h);
}

}  // namespace

/// Frames the current vehicle close up (the camera stops following) and takes its picture.
void CloseUp(SimulatedRun& sim, const std::string& file) {
    eng::Node* camNode = sim.Scene()->Find("Cameras/MainCamera");
    ASSERT_NE(camNode, nullptr);
    camNode->GetComponent<CameraFl>()->SetEnabled(false);
    camNode->GetComponent<eng::Camera>()->orthographicSize = 1.7f;
    eng::Vec3 at = GamePlayCTL::_instance->_CurrentVehicle->_pushBody->Position();
    camNode->SetPosition({at.x, at.y + 0.5f, camNode->Position().z});
    ASSERT_TRUE(eng::RenderScreenshot(sim.Engine(), file, kW, kH, 2));
    testpic::Picture p;
    ASSERT_TRUE(p.Load(file));
    EXPECT_GT(Detail(p), 0.5);
}

TEST(VehicleScreens, EveryVehicleWithItsRiderInTheFirstPose) {
    // One run's set-up, the vehicle chosen from the catalogue one after the other.
    SimulationOptions o;
    o.map = 1;
    o.vehicle = 1;
    SimulatedRun sim(o);
    ASSERT_TRUE(sim.EnterMap());
    GamePlayCTL* run = GamePlayCTL::_instance;
    for (int vehicle = 1; vehicle <= 18; ++vehicle) {
        SCOPED_TRACE(vehicle);
        const eng::Json* entry = Func::_instance->NodeVehicleShop(vehicle);
        ASSERT_NE(entry, nullptr);
        run->SetPoseWhenSelectNewVehicle(vehicle, Func::EntryText(entry, "NameVehicle"), false,
                                         true);
        for (int i = 0; i < 3; ++i) sim.Engine().StepFrame(1.0 / 60);
        ASSERT_TRUE(run->_CurrentVehicle);
        ASSERT_EQ(run->_CurrentVehicle->ID, vehicle);
        CloseUp(sim, Shot("vehicle_" + std::to_string(vehicle) + ".png"));
    }
}

TEST(VehicleScreens, TheShowcaseVehiclesComeApart) {
    for (int vehicle : {13, 17}) {
        SimulationOptions o;
        o.map = 1;
        o.vehicle = vehicle;
        o.seed = 1;
        SimulatedRun sim(o);
        ASSERT_TRUE(sim.EnterMap());
        ASSERT_TRUE(sim.Launch());
        for (int i = 0; i < 30; ++i) sim.StepRun();
        std::string file = Shot("vehicle_" + std::to_string(vehicle) + "_crash.png");
        ASSERT_TRUE(eng::RenderScreenshot(sim.Engine(), file, kW, kH, 2));
        testpic::Picture p;
        ASSERT_TRUE(p.Load(file));
        EXPECT_GT(Detail(p), 0.5);
    }
}
