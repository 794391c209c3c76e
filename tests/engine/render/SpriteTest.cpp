// Sprites: native sizes from the files, rasterising at the pixel size the screen needs, the
// cache by path and size bucket, and the world sprite renderer's size and pivot.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"

using namespace eng;
using testpic::Hex;
using testpic::Near;

namespace {

TEST(SpriteAssets, NativeSizeAndNameComeFromTheFile) {
    SpriteRef coin = Sprite::Load("sprites/demo/coin");
    ASSERT_TRUE(coin);
    EXPECT_EQ(coin->NativeSize(), (Vec2{96, 96}));
    EXPECT_EQ(coin->Name(), "coin");
    EXPECT_EQ(Sprite::Load("sprites/demo/coin"), coin) << "loaded once";

    // Both loads below are meant to fail, so logging is silenced around them. The checks are
    // EXPECT rather than ASSERT, so a failure still reaches the call that turns logging back on.
    log::SetQuiet(true);
    EXPECT_FALSE(Sprite::Load("sprites/demo/missing"));
    EXPECT_FALSE(Sprite::Load("../outside")) << "resource paths stay inside the assets";
    log::SetQuiet(false);

    struct Case {
        const char* svg;
        bool ok;
        Vec2 size;
    };
    // In order: plain width and height, with a px suffix accepted; no width or height, so the last
    // two viewBox numbers count; percentages, which give no pixel size, so a comma-separated
    // viewBox decides; and nothing to measure, which must return false.
    const Case cases[] = {
        {R"(<svg width="64" height="32px">)", true, {64, 32}},
        {R"(<svg viewBox="0 0 120 80" xmlns="http://www.w3.org/2000/svg">)", true, {120, 80}},
        {R"(<svg width="100%" height="100%" viewBox="0,0,10,20">)", true, {10, 20}},
        {R"(<svg xmlns="http://www.w3.org/2000/svg">)", false, {}},
    };
    for (const Case& c : cases) {
        Vec2 got;
        EXPECT_EQ(ParseSvgSize(c.svg, got), c.ok) << c.svg;
        if (c.ok) {
            EXPECT_EQ(got, c.size) << c.svg;
        }
    }
}

TEST(SpriteAssets, BucketsNeverMagnifyByMoreThanNinePercent) {
    int last = 0;
    for (int px = 1; px <= 2048; ++px) {
        int b = RenderBackend::SpriteBucket(px);
        ASSERT_GE(b, px);
        // Up to 16 pixels only the lower bound and the order are checked. Above that, 100 pixels
        // may get a bucket of at most int(109.05) + 1 = 110.
        if (px > 16) {
            ASSERT_LE(b, int(px * 1.0905f) + 1) << px;
        }
        ASSERT_GE(b, last) << "buckets grow with the size";
        last = b;
    }
    EXPECT_EQ(RenderBackend::SpriteBucket(100), RenderBackend::SpriteBucket(101))
        << "nearby sizes share a texture";
}

class SpriteDrawTest : public RenderFixture {};

TEST_F(SpriteDrawTest, RasterisedOnceAtTheScreenSizeAndReusedWhileItFits) {
    PixelCamera();
    Node* n = engine.CreateNode("coin");
    // Layer 5 is the one PixelCamera draws by default; on a layer outside its mask the coin would
    // not appear.
    n->SetLayer(5);
    auto* img = n->AddComponent<Image>();
    img->sprite = Sprite::Load("sprites/demo/coin");
    img->size = {100, 100};
    Draw();
    EXPECT_EQ(backend->Stats().spriteRasters, 1);
    int w = 0, h = 0;
    backend->TextureSize(backend->SpriteTexture(*img->sprite, 100), w, h);
    EXPECT_EQ(w, RenderBackend::SpriteBucket(100)) << "rasterised for 100 pixels, not 96";
    EXPECT_TRUE(Near(At(-12, 15), Hex("#FFC22E"), 12)) << "the coin's gold face";
    EXPECT_TRUE(Near(At(0, -38), Hex("#D08A0C"), 30)) << "its darker rim";

    Draw();
    EXPECT_EQ(backend->Stats().spriteRasters, 0) << "the next frame reuses the texture";
    // 100 units at scale 1.03 need 103 pixels, which the texture made for 100 must still cover.
    n->SetLocalScale({1.03f, 1.03f, 1});
    Draw();
    EXPECT_EQ(backend->Stats().spriteRasters, 0) << "a small pulse stays in the bucket";
    // Now 160 pixels are needed, well past the 110 that the bucket for 100 may reach.
    n->SetLocalScale({1.6f, 1.6f, 1});
    Draw();
    EXPECT_EQ(backend->Stats().spriteRasters, 1) << "a bigger size rasterises again, crisp";
}

// Nothing is drawn here: size and rectangle are read straight from the component, so no camera is
// needed.
TEST_F(SpriteDrawTest, SpriteRendererSizeFollowsNativePixelsPerUnit) {
    Engine& e = engine;
    Node* n = e.CreateNode("crate");
    auto* s = n->AddComponent<SpriteRenderer>();
    s->sprite = Sprite::Load("sprites/demo/crate");
    EXPECT_EQ(s->Size(), (Vec2{1, 1})) << "128 native pixels at 128 per unit";
    s->size = {2, 0};
    EXPECT_EQ(s->Size(), (Vec2{2, 2})) << "one side given: the other keeps the aspect";
    // With the size still 2 x 2, the lower left corner is minus pivot times size: x = -0.5 * 2 =
    // -1, y = 0.
    s->pivot = {0.5f, 0};
    Rect2 r;
    ASSERT_TRUE(s->LocalRect(r));
    EXPECT_EQ(r.min, (Vec2{-1, 0})) << "a bottom pivot stands the sprite on its node";
}

}  // namespace
