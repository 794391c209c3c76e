// Picture widgets: flat colour, native size, the three fill methods, nine-slicing.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/ui/Image.h"

using namespace eng;
using testpic::Hex;
using testpic::Near;

namespace {

// Draws one Image widget through the fixture's pixel camera and samples points to see which parts
// are painted. SetUp makes a red 160-unit square centred on the origin, so its edges lie at -80
// and 80. The fill test walks a table of fill settings with points that must and must not be red,
// and the other test swaps in a sprite and stretches it with nine-slicing.
class ImageTest : public RenderFixture {
  protected:
    void SetUp() override {
        RenderFixture::SetUp();
        PixelCamera();
        Node* n = engine.CreateNode("img");
        n->SetLayer(5);
        img = n->AddComponent<Image>();
        img->size = {160, 160};
        img->color = {1, 0, 0, 1};
    }
    bool Red(float x, float y) const { return Near(At(x, y), Hex("#FF0000"), 2); }
    Image* img = nullptr;
};

TEST_F(ImageTest, FillsShowTheRightShare) {
    struct Case {
        const char* what;
        Image::FillMethod method;
        // The meaning depends on the method: 0 is left and 1 right for Horizontal, 0 is bottom and
        // 1 top for Vertical, and for Radial360 0 starts at the top and 3 at the left.
        int origin;
        bool clockwise;
        float amount;
        std::vector<Vec2> shown, hidden;
    };
    // A quarter of 160 is 40, so a fill from the left ends at x -40: -45 is shown and -30 hidden.
    // Three quarters counter-clockwise from the top leave just the top right quarter empty.
    const Case cases[] = {
        {"horizontal from the left",
         Image::FillMethod::Horizontal,
         0,
         true,
         0.25f,
         {{-70, 0}, {-45, 60}},
         {{-30, 0}, {70, 0}}},
        {"horizontal from the right",
         Image::FillMethod::Horizontal,
         1,
         true,
         0.25f,
         {{70, 0}},
         {{30, 0}, {-70, 0}}},
        {"vertical from the bottom",
         Image::FillMethod::Vertical,
         0,
         true,
         0.5f,
         {{0, -40}, {60, -70}},
         {{0, 40}}},
        {"vertical from the top",
         Image::FillMethod::Vertical,
         1,
         true,
         0.5f,
         {{0, 40}},
         {{0, -40}}},
        {"radial quarter clockwise from the top",
         Image::FillMethod::Radial360,
         0,
         true,
         0.25f,
         {{40, 40}},
         {{-40, 40}, {-40, -40}, {40, -40}}},
        {"radial three quarters counter-clockwise",
         Image::FillMethod::Radial360,
         0,
         false,
         0.75f,
         {{-40, 40}, {-40, -40}, {40, -40}},
         {{40, 40}}},
        {"radial half clockwise from the left",
         Image::FillMethod::Radial360,
         3,
         true,
         0.5f,
         {{-40, 40}, {40, 40}},
         {{0, -40}}},
    };
    for (const Case& c : cases) {
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->fillClockwise = c.clockwise;
        img->fillAmount = c.amount;
        Draw();
        for (Vec2 p : c.shown)
            EXPECT_TRUE(Red(p.x, p.y)) << c.what << " should show " << p.x << "," << p.y;
        for (Vec2 p : c.hidden)
            EXPECT_FALSE(Red(p.x, p.y)) << c.what << " should hide " << p.x << "," << p.y;
    }
    // The radial settings of the last case are still in force for this check.
    img->fillAmount = 0;
    Draw();
    EXPECT_FALSE(Red(0, 0)) << "an empty gauge draws nothing";
}

TEST_F(ImageTest, NativeSizeAndNineSlicedCorners) {
    img->sprite = Sprite::Load("sprites/demo/panel");
    // SetUp made the widget red, and that tint would change the sprite's own colours.
    img->color = Color::White();
    img->SetNativeSize();
    EXPECT_EQ(img->size, (Vec2{128, 128}));
    img->size = {180, 60};
    // Two 48-unit borders fit in the width of 180 and leave 84 between them, but together they
    // exceed the height of 60, so the corners are also tested where they lack room.
    img->sliceBorder = 48;
    Draw();
    // The panel's rounded corner stays round: the very corner is background, the middle face.
    EXPECT_TRUE(Near(At(-89, 29), Hex("#000000"), 4)) << "outside the rounded corner";
    EXPECT_TRUE(Near(At(0, 5), Hex("#F6F2E9"), 6)) << "panel face";
    EXPECT_TRUE(Near(At(-60, 5), Hex("#F6F2E9"), 6)) << "face inside the left border";
}

}  // namespace
