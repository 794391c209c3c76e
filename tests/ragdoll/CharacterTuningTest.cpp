// The damage tuning of the authored characters, by seeded launches: a full gauge into a wall
// or off a high drop breaks bones in most runs and tears a limb off in some; a gentle launch
// onto flat ground tears nothing. Each run draws its skin, pose and obstacle from its seed.
#include <gtest/gtest.h>

#include <cstdio>

#include "CharacterScene.h"

namespace character_test {

namespace {

struct Tally {
    int runs = 0, boneRuns = 0, tornRuns = 0, bones = 0;
    size_t torn = 0;
    double slowestRest = 0;
    void Add(const Flight& f) {
        ++runs;
        boneRuns += f.bones > 0;
        tornRuns += f.torn > 0;
        bones += f.bones;
        torn += f.torn;
        slowestRest = std::max(slowestRest, f.restAt);
    }
    void Print(const char* what) const {
        std::printf(
            "%s: bones broke in %d of %d runs (%d breaks), limbs tore in %d (%zu limbs), "
            "slowest rest %.2f s\n",
            what, boneRuns, runs, bones, tornRuns, torn, slowestRest);
    }
};

/// One seeded run. Hard runs go at a full gauge into a wall 2.5 to 6 units ahead or off the
/// edge of a 25-unit drop 3 to 6 units ahead; gentle ones at a fifth of the gauge onto flat
/// ground.
Flight Launch(uint32_t seed, bool hard) {
    CharacterScene scene(seed);
    eng::Random pick(seed * 7919u + 13u);
    std::vector<Skin> skins = Skins();
    std::vector<std::string> poses = PosesOf("None").poses;
    const Skin& skin = skins[size_t(pick.Range(0, int(skins.size())))];
    const std::string& pose = poses[size_t(pick.Range(0, int(poses.size())))];
    float at = pick.Range(2.5f, 6.0f);
    if (!hard) {
        scene.Floor(0);
    } else if (seed % 2 == 0) {
        scene.Floor(0);
        scene.Box("wall", {at + 0.5f, 6}, {1, 12}, false);
    } else {
        scene.Floor(0, -300, at);
        scene.Floor(-25, at, 300);
    }
    StickMan* man = scene.Spawn(skin.name, pose);
    if (!man) return {};
    return Fly(scene, man, hard ? 1.0f : 0.2f, 20.0);
}

}  // namespace

TEST(CharacterTuningTest, HardCrashesBreakBonesAndSometimesTearLimbs) {
    Tally tally;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        Flight f = Launch(seed, true);
        EXPECT_TRUE(f.finite) << "seed " << seed;
        EXPECT_EQ(f.tornAtLaunch, 0u) << "seed " << seed << ": torn by the launch, not the crash";
        tally.Add(f);
    }
    tally.Print("full gauge into a wall or off a drop");
    EXPECT_GT(tally.boneRuns, 10) << "bones break in most runs";
    EXPECT_GE(tally.tornRuns, 2) << "a limb tears in some runs";
    EXPECT_LT(tally.tornRuns, 20) << "but not in every one";
}

TEST(CharacterTuningTest, GentleLaunchesTearNothing) {
    Tally tally;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        Flight f = Launch(seed, false);
        EXPECT_EQ(f.torn, 0u) << "seed " << seed;
        EXPECT_GE(f.restAt, 0.0) << "seed " << seed;
        tally.Add(f);
    }
    tally.Print("a fifth of the gauge onto flat ground");
    EXPECT_EQ(tally.tornRuns, 0);
}

}  // namespace character_test
