// Every skin launched from every pose of the set "None" at a full gauge onto flat ground, the
// way a run without a vehicle goes: it flies, tumbles, scores hits and air time, comes to rest
// well before the run would drag on, and stays a sound body in the plane throughout.
#include <gtest/gtest.h>

#include "CharacterScene.h"

namespace character_test {

TEST(CharacterFlightTest, EverySkinFliesFromEveryPoseAndComesToRest) {
    const PoseSet none = PosesOf("None");
    ASSERT_FALSE(none.poses.empty());
    uint32_t seed = 1;
    for (const Skin& skin : Skins()) {
        for (const std::string& pose : none.poses) {
            SCOPED_TRACE(skin.name + " / " + pose);
            CharacterScene scene(seed++);
            scene.Floor(0);
            StickMan* man = scene.Spawn(skin.name, pose);
            ASSERT_NE(man, nullptr);
            Flight f = Fly(scene, man, 1.0f, 20.0);
            EXPECT_TRUE(f.finite);
            EXPECT_TRUE(f.inPlane);
            EXPECT_EQ(f.tornAtLaunch, 0u) << "the launch itself tears nothing off";
            EXPECT_GT(f.peakRise, 1.5f) << "it flies";
            EXPECT_GT(f.turned, 90.0f) << "it tumbles";
            EXPECT_GT(f.scores[ScoreEnum::Regular], 0) << "its hits score";
            EXPECT_GT(f.scores[ScoreEnum::Air], 0) << "its time in the air scores";
            EXPECT_GE(f.restAt, 0.0) << "it comes to rest";
            EXPECT_LE(f.restAt, 15.0) << "within 15 s of game time";
            EXPECT_TRUE(scene.run->_IsComplete) << "and the run's countdown ends";
        }
    }
}

}  // namespace character_test
