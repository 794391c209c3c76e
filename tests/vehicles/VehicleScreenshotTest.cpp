// Pictures of every vehicle with its rider in the first pose of its set, in the set-up view of
// map 1 (screens/vehicle_<ID>.png), and of the showcase vehicles coming apart about half a
// second after the launch (screens/vehicle_<ID>_crash.png): look at them after changing a
// vehicle. Each must show the world in detail.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Picture.h"
#include "engine/render/Screenshot.h"
#include "game/Simulation.h"
#include "run/CameraFl.h"
#include "run/GamePlayCTL.h"
#include "vehicles/Vehicle.h"

namespace {

constexpr int kW = 960, kH = 540;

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

TEST(VehicleScreens, EveryVehicleWithItsRiderInTheFirstPose) {
    for (int vehicle = 1; vehicle <= 18; ++vehicle) {
        SCOPED_TRACE(vehicle);
        SimulationOptions o;
        o.map = 1;
        o.vehicle = vehicle;
        o.seed = 1;
        SimulatedRun sim(o);
        ASSERT_TRUE(sim.EnterMap());
        // Close up on the rider: the camera stops following and frames the vehicle.
        GamePlayCTL* run = GamePlayCTL::_instance;
        eng::Node* camNode = sim.Scene()->Find("Cameras/MainCamera");
        ASSERT_NE(camNode, nullptr);
        float orthographic = camNode->GetComponent<eng::Camera>()->orthographicSize;
        camNode->GetComponent<CameraFl>()->SetEnabled(false);
        camNode->GetComponent<eng::Camera>()->orthographicSize = 1.7f;
        eng::Vec3 at = run->_CurrentVehicle->_pushBody->Position();
        camNode->SetPosition({at.x, at.y + 0.5f, camNode->Position().z});
        std::string file = Shot("vehicle_" + std::to_string(vehicle) + ".png");
        ASSERT_TRUE(eng::RenderScreenshot(sim.Engine(), file, kW, kH, 2));
        testpic::Picture p;
        ASSERT_TRUE(p.Load(file));
        EXPECT_GT(Detail(p), 0.5);
        if (vehicle == 13 || vehicle == 14 || vehicle == 15 || vehicle == 17) {
            camNode->GetComponent<eng::Camera>()->orthographicSize = orthographic;
            camNode->GetComponent<CameraFl>()->SetEnabled(true);
            ASSERT_TRUE(sim.Launch());
            for (int i = 0; i < 30; ++i) sim.StepRun();
            file = Shot("vehicle_" + std::to_string(vehicle) + "_crash.png");
            ASSERT_TRUE(eng::RenderScreenshot(sim.Engine(), file, kW, kH, 2));
            ASSERT_TRUE(p.Load(file));
            EXPECT_GT(Detail(p), 0.5);
        }
    }
}
