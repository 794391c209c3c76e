// The demo screen drawn off screen (no display) and checked region by region: sky, ground,
// sprites, the panel, the button, the grid, the clipped scroll list, the gauge fill, the labels
// and the particle burst.
#include <gtest/gtest.h>

#include <string>

#include "Picture.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/UiModule.h"

using namespace eng;
using testpic::Hex;
using testpic::Picture;

namespace {

std::string OutPath(const std::string& name) {
    return std::string(WRECKDOLL_BINARY_DIR) + "/" + name;
}

// Interface units (1920 x 1080 reference, origin at the centre) to pixels of a 1280 x 720 shot.
int UX(float x) {
    return int(640 + x * 2.0f / 3.0f);
}
int UY(float y) {
    return int(360 - y * 2.0f / 3.0f);
}

class DemoScreenshot : public ::testing::TestWithParam<SoftwarePath> {};

TEST_P(DemoScreenshot, RegionsHoldTheirColours) {
    Engine engine;
    RegisterUiComponents();
    int errors = 0;
    log::SetSink([&](bool isError, std::string_view) { errors += isError; });
    ASSERT_NE(LoadScreen(engine, "demo"), nullptr);
    std::string file = OutPath(GetParam() == SoftwarePath::Raster ? "demo.png" : "demo_sdl.png");
    ASSERT_TRUE(RenderScreenshot(engine, file, 1280, 720, 20, GetParam()));
    log::SetSink({});
    EXPECT_EQ(errors, 0) << "the demo template loads and draws without errors";

    Picture pic;
    ASSERT_TRUE(pic.Load(file));
    ASSERT_EQ(pic.w, 1280);
    ASSERT_EQ(pic.h, 720);

    struct Spot {
        const char* what;
        int x, y;
        const char* color;
        int tolerance;
    };
    const Spot spots[] = {
        {"sky (far backdrop camera clear colour)", 1240, 20, "#8FD3FF", 6},
        {"ground quad", 100, 700, "#4F8A3C", 6},
        {"language panel face (nine-sliced)", UX(-880), UY(230), "#F6F2E9", 8},
        {"play button face", UX(585), UY(-405), "#36C26A", 10},
        {"first scroll entry", UX(530), UY(356), "#36C26A", 10},
        {"gauge fill", UX(-100), UY(-440), "#36C26A", 10},
        {"gauge back beyond the fill", UX(200), UY(-440), "#3B4657", 10},
        {"saw hub", 292, 518, "#E8413C", 16},
        {"bomb body (tinted)", 1100, 563, "#D92828", 24},
        {"bomb highlight, flipped to the right", 1130, 563, "#FF7E74", 30},
    };
    for (const Spot& s : spots) {
        testpic::Rgb got = pic.At(s.x, s.y);
        EXPECT_TRUE(testpic::Near(got, Hex(s.color), s.tolerance))
            << s.what << " at (" << s.x << ", " << s.y << "): got " << got.r << "," << got.g << ","
            << got.b << ", want " << s.color;
    }

    // Every grid cell shows its coin: the grid placed all six cells.
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col) {
            float cx = 40 + (col - 1) * 166.0f, cy = 230 + (0.5f - row) * 166.0f;
            EXPECT_TRUE(testpic::Near(pic.At(UX(cx - 10), UY(cy + 20)), Hex("#FFC22E"), 12))
                << "coin of grid cell " << row << "," << col;
        }

    // The fifth scroll entry lies below the window: clipping must hide it.
    EXPECT_FALSE(testpic::Near(pic.At(UX(530), UY(-12)), Hex("#36C26A"), 24))
        << "an entry outside the scroll window was drawn";

    // Text: the Spanish and Russian lines are drawn in their colours.
    EXPECT_GT(pic.Count(UX(-860), UY(310), UX(-380), UY(250), Hex("#1F2533"), 40), 300)
        << "Spanish label";
    EXPECT_GT(pic.Count(UX(-860), UY(190), UX(-380), UY(130), Hex("#23894A"), 40), 300)
        << "Russian label";
    EXPECT_GT(pic.Count(UX(-300), UY(500), UX(300), UY(420), Hex("#FFFFFF"), 10), 800) << "title";

    // The particle burst: warm star pixels between the saw and the crates, below the coins.
    int sparks = 0;
    for (int y = 470; y < 600; ++y)
        for (int x = 400; x < 650; ++x) {
            testpic::Rgb c = pic.At(x, y);
            sparks += c.r > 200 && c.g > 60 && c.g < 235 && c.b < 140;
        }
    EXPECT_GT(sparks, 150) << "particle burst";
}

INSTANTIATE_TEST_SUITE_P(Paths, DemoScreenshot,
                         ::testing::Values(SoftwarePath::Raster, SoftwarePath::SdlSoftware));

}  // namespace
