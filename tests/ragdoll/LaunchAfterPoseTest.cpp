// A launch right after a pose change: the pose's jump between two steps must not reach the body
// as speed (a player who taps the gauge the moment a pose shows would break bones at fill 0).
#include <gtest/gtest.h>

#include "CharacterScene.h"

namespace character_test {
namespace {

TEST(LaunchAfterPoseTest, APoseChangeJustBeforeTheLaunchAddsNoSpeed) {
    PoseSet none = PosesOf("None");
    ASSERT_GE(none.poses.size(), 2u);
    int breaks = 0;
    for (size_t i = 1; i < none.poses.size(); ++i) {
        CharacterScene scene{uint32_t(i)};
        scene.Floor(0);
        StickMan* man = scene.Spawn("Stickman", none.poses[0]);
        ASSERT_NE(man, nullptr);
        scene.Steps(30);
        man->SetPose(none.poses[i]);
        scene.Steps(1);  // the kinematic parts jump to the new pose in this step
        man->_AddArowForce(0);
        // Parts the arrow does not push start from rest.
        for (const char* limb : {"head", "armLL", "armRL", "legLL", "legRL", "footL", "footR"}) {
            eng::Rigidbody* body = BodyOf(man, limb);
            ASSERT_NE(body, nullptr);
            EXPECT_LT(body->Velocity().Length(), 1e-3f) << none.poses[i] << " " << limb;
            EXPECT_LT(std::fabs(body->AngularVelocity().z), 1e-3f) << none.poses[i] << " " << limb;
        }
        scene.Steps(240);
        breaks += man->_TotalBoneBreak;
    }
    EXPECT_EQ(breaks, 0) << "a launch at fill 0 onto flat ground breaks no bone";
}

}  // namespace
}  // namespace character_test
