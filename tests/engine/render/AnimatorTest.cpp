// Animator: named states from a pose file set the local transforms of named children, bump
// their transform versions (physics teleports kinematic bodies), and report missing states.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Animator.h"
#include "engine/ui/UiModule.h"

using namespace eng;

namespace {

// Plays named poses on a four-node tree and reads back the transforms they leave. SetUp writes a
// pose file, points the resource root at its folder and builds nodes whose names match the paths
// in the file. A test then calls Play, or lets the first engine step play the default state. The
// asset root is set outside the Engine object, so TearDown points it back at the source assets
// before deleting the folder.
class AnimatorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterUiComponents();
        // One folder per test process: CTest runs the tests of this fixture side by side, and a
        // file another process is rewriting reads empty.
        dir = std::string(WRECKDOLL_BINARY_DIR) + "/animator_assets_" + std::to_string(getpid());
        std::filesystem::create_directories(dir + "/Poses");
        // The unnamed stream closes at the end of this statement, so the file is complete before
        // anything loads it. Keys are paths below the doll, such as spine1/head, and a rotation
        // may be one z angle or three angles.
        std::ofstream(dir + "/Poses/Doll.json") << R"({
          "states": {
            "1_Stand_NoVehicleNeck": { "spine1": { "rotation": 5 },
                                       "spine1/head": { "position": [0, 0.35], "rotation": -10 } },
            "Sit": { "spine1": { "position": [0, -0.4, 0], "rotation": [0, 0, 30] },
                     "legLU": { "rotation": 90, "scale": [1, 1, 1] } }
          }
        })";
        resources::SetAssetRoot(dir);
        doll = engine.CreateNode("Doll");
        spine = engine.CreateNode("spine1", doll);
        head = engine.CreateNode("head", spine);
        leg = engine.CreateNode("legLU", doll);
        anim = doll->AddComponent<Animator>();
        // The path is relative to the asset root and leaves out the .json ending.
        anim->poses = "Poses/Doll";
    }
    void TearDown() override {
        resources::SetAssetRoot(WRECKDOLL_SOURCE_DIR "/assets");
        std::filesystem::remove_all(dir);
    }

    std::string dir;
    Engine engine;
    Node *doll = nullptr, *spine = nullptr, *head = nullptr, *leg = nullptr;
    Animator* anim = nullptr;
};

TEST_F(AnimatorTest, PlayAppliesThePoseOfTheState) {
    uint32_t before = head->TransformVersion();
    EXPECT_TRUE(anim->Play("1_Stand_NoVehicleNeck"));
    EXPECT_NEAR(spine->LocalRotation().ZAngle(), 5, 1e-4f);
    EXPECT_EQ(head->LocalPosition(), (Vec3{0, 0.35f, 0}));
    EXPECT_NEAR(head->LocalRotation().ZAngle(), -10, 1e-4f);
    EXPECT_NE(head->TransformVersion(), before) << "physics sees the teleport";
    EXPECT_EQ(anim->CurrentState(), "1_Stand_NoVehicleNeck");

    EXPECT_TRUE(anim->Play("Sit"));
    EXPECT_EQ(spine->LocalPosition(), (Vec3{0, -0.4f, 0}));
    EXPECT_NEAR(leg->LocalRotation().ZAngle(), 90, 1e-3f);
    EXPECT_EQ(anim->StateNames(), (std::vector<std::string>{"1_Stand_NoVehicleNeck", "Sit"}));
}

TEST_F(AnimatorTest, MissingStatesAndFilesAreLoggedAndChangeNothing) {
    int errors = 0;
    // Adding the bool counts error lines and ignores other messages.
    log::SetSink([&](bool e, std::string_view) { errors += e; });
    log::SetQuiet(true);
    EXPECT_FALSE(anim->Play("Fly"));
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(spine->LocalRotation(), Quat::Identity());
    anim->poses = "Poses/None";
    EXPECT_FALSE(anim->Play("Sit"));
    // A lower bound, so a missing file may log more than one error line.
    EXPECT_GE(errors, 2);
    log::SetQuiet(false);
    // The sink refers to the local counter. The checks above are EXPECTs, which do not return on
    // failure, so this clean-up is reached.
    log::SetSink({});
}

TEST_F(AnimatorTest, DefaultStatePlaysWhenTheComponentStarts) {
    anim->defaultState = "Sit";
    engine.StepFrame(1.0 / 60);
    EXPECT_EQ(anim->CurrentState(), "Sit");
}

}  // namespace
