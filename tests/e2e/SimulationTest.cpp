// Whole runs through the game scene in the simulation mode: the same seed gives the same run,
// every seed reaches the end panel in time, and the panel's figures agree with the ledger.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "game/Simulation.h"

namespace {

SimulationOptions Map1(uint64_t seed, float power = 0.8f) {
    SimulationOptions o;
    o.map = 1;
    o.power = power;
    o.seed = seed;
    o.timeLimit = 60;
    return o;
}

}  // namespace

TEST(Simulate, SameSeedSameRun) {
    SimulationOptions o = Map1(1);
    SimulationResult a, b;
    ASSERT_TRUE(SimulateRun(o, a));
    ASSERT_TRUE(SimulateRun(o, b));
    ASSERT_TRUE(a.finished);
    EXPECT_EQ(SimulationJson(o, a), SimulationJson(o, b));
    EXPECT_EQ(a.frames, b.frames);
}

TEST(Simulate, JsonCarriesTheEndPanelFigures) {
    SimulationOptions o = Map1(7);
    SimulationResult r;
    ASSERT_TRUE(SimulateRun(o, r));
    ASSERT_TRUE(r.finished);
    nlohmann::json j = nlohmann::json::parse(SimulationJson(o, r));
    for (const char* key :
         {"map", "vehicle", "skin", "seed", "power", "score", "coins", "categories", "airTime",
          "flips", "boneBreaks", "tornParts", "vehicleParts", "gameSeconds"})
        EXPECT_TRUE(j.contains(key)) << key;
    int sum = 0;
    for (const char* cat : {"Regular", "BoneBreak", "Dismembered", "VehicleBreak", "Air", "Flip"}) {
        ASSERT_TRUE(j["categories"].contains(cat)) << cat;
        sum += j["categories"][cat].get<int>();
    }
    EXPECT_EQ(j["categories"].size(), 6u);
    // The run total is the sum of the categories; a crash on map 1 always scores.
    EXPECT_EQ(j["score"].get<int>(), sum);
    EXPECT_GT(r.score, 0);
    EXPECT_EQ(j["coins"].get<int>(), int(std::fabs(float(r.score)) * 0.007f));
    // The coins were really paid into the (fresh, empty) profile.
    EXPECT_EQ(r.balance, r.coins);
    EXPECT_EQ(j["vehicle"].get<int>(), 0);
    EXPECT_EQ(j["vehicleParts"].get<int>(), 0);
    EXPECT_NEAR(r.fill, 0.8f, 0.021f);
}

TEST(Simulate, FiftySeedsOnMap1ReachTheEndPanelWithinAMinute) {
    int scored = 0;
    for (uint64_t seed = 1; seed <= 50; ++seed) {
        SimulationResult r;
        ASSERT_TRUE(SimulateRun(Map1(seed), r)) << "seed " << seed;
        EXPECT_TRUE(r.finished) << "seed " << seed;
        EXPECT_LE(r.gameSeconds, 60.0) << "seed " << seed;
        scored += r.score > 0;
    }
    EXPECT_EQ(scored, 50);
}

TEST(Simulate, GaugeReleaseUsesTheNearestStep) {
    struct Case {
        float power, fill;
    } cases[] = {{0.0f, 0.0f}, {0.41f, 0.4f}, {1.0f, 1.0f}};
    for (const Case& c : cases) {
        SimulationOptions o = Map1(3, c.power);
        o.levelName = "Test";  // the flat map: the gauge alone matters here
        SimulationResult r;
        ASSERT_TRUE(SimulateRun(o, r)) << c.power;
        EXPECT_NEAR(r.fill, c.fill, 1e-4) << c.power;
        EXPECT_TRUE(r.finished) << c.power;
    }
}

TEST(Simulate, OptionsNamingNothingPlayableFail) {
    SimulationOptions badMap = Map1(1);
    badMap.map = 999;
    SimulationOptions badSkin = Map1(1);
    badSkin.skin = 999;
    SimulationOptions badLevel = Map1(1);
    badLevel.levelName = "NoSuchLevel";
    for (const SimulationOptions& o : {badMap, badSkin, badLevel}) {
        SimulationResult r;
        EXPECT_FALSE(SimulateRun(o, r));
        EXPECT_FALSE(r.finished);
        EXPECT_EQ(RunSimulation(o), 2);
    }
}
