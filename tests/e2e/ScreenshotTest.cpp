// Pictures of the game scene off screen, into the build folder (screens/): the set-up view of
// map 1, the crash in flight and the end panel. Each is checked for what must be on it: sky and
// ground in the world, the gauge button and the score in the interface, the end panel's body.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Picture.h"
#include "engine/render/Screenshot.h"
#include "game/Simulation.h"

namespace {

using testpic::Hex;
using testpic::Picture;

constexpr int kW = 1280, kH = 720;

std::string Shot(const char* name) {
    std::filesystem::create_directories(WRECKDOLL_BINARY_DIR "/screens");
    return std::string(WRECKDOLL_BINARY_DIR "/screens/") + name;
}

/// Share of the box's pixels that are not one flat colour (a blank region is one colour).
double Detail(const Picture& p, int x0, int y0, int x1, int y1) {
    testpic::Rgb first = p.At(x0, y0);
    int differ = 0, total = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++total) differ += !testpic::Near(p.At(x, y), first, 6);
    return total ? double(differ) / total : 0;
}

SimulationOptions Map1() {
    SimulationOptions o;
    o.map = 1;
    o.power = 0.8f;
    o.seed = 4;
    return o;
}

}  // namespace

TEST(GameScreens, SetUpCrashAndEndPanel) {
    SimulatedRun sim(Map1());
    ASSERT_TRUE(sim.Ready());
    ASSERT_TRUE(sim.EnterMap());

    // Set-up: the world fills the screen, the gauge button sits bottom right with its ring.
    const std::string setup = Shot("game_setup.png");
    ASSERT_TRUE(eng::RenderScreenshot(sim.Engine(), setup, kW, kH, 2));
    Picture p;
    ASSERT_TRUE(p.Load(setup));
    ASSERT_EQ(p.w, kW);
    EXPECT_GT(Detail(p, 0, 0, kW, kH), 0.5);
    // The ground band under the character (the map's green floor tiles).
    EXPECT_GT(p.Count(0, kH / 2, kW, kH, Hex("#4F8A3C"), 40), kW * 20);
    // The launch button, bottom right: the red of its face.
    EXPECT_GT(p.Count(kW - 320, kH - 320, kW, kH, Hex("#E8413C"), 40), 2000);
    // The live score, top centre under the banner advert's strip: white text with its dark
    // outline.
    EXPECT_GT(p.Count(kW / 2 - 200, 70, kW / 2 + 200, 135, Hex("#FFFFFF"), 10), 300);
    EXPECT_GT(p.Count(kW / 2 - 200, 70, kW / 2 + 200, 135, Hex("#1C1F2A"), 30), 300);

    // In flight, about a second after the release.
    ASSERT_TRUE(sim.Launch());
    for (int i = 0; i < 40; ++i) sim.StepRun();
    const std::string crash = Shot("game_crash.png");
    ASSERT_TRUE(eng::RenderScreenshot(sim.Engine(), crash, kW, kH, 2));
    ASSERT_TRUE(p.Load(crash));
    EXPECT_GT(Detail(p, 0, 0, kW, kH), 0.5);

    // The end panel after the count-up: its light body in the middle, the coins row gold.
    ASSERT_TRUE(sim.Finish());
    const std::string end = Shot("game_end.png");
    ASSERT_TRUE(eng::RenderScreenshot(sim.Engine(), end, kW, kH, 2));
    ASSERT_TRUE(p.Load(end));
    EXPECT_GT(Detail(p, kW / 4, kH / 4, 3 * kW / 4, 3 * kH / 4), 0.3);
    EXPECT_GT(p.Count(kW / 4, kH / 4, 3 * kW / 4, 3 * kH / 4, Hex("#F6F2E9"), 20), 20000);
}
