// Our rasteriser against its contract: triangles that share an edge neither overlap nor leave a
// gap, alpha blends once, tint multiplies textures and the clip rectangle holds.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "Picture.h"
#include "engine/render/Assets.h"
#include "engine/render/RasterBackend.h"

using namespace eng;
using testpic::Rgb;

namespace {

class RasterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        backend = std::make_unique<RasterBackend>(surface);
        backend->BeginFrame();
        backend->Clear(Color::Black());
    }
    void TearDown() override {
        backend.reset();
        SDL_FreeSurface(surface);
    }
    Rgb At(int x, int y) {
        pic.FromSurface(surface);
        return pic.At(x, y);
    }
    static Vertex V(float x, float y, uint8_t a = 255, float u = 0, float v = 0) {
        return {x, y, 255, 255, 255, a, u, v};
    }

    SDL_Surface* surface = nullptr;
    std::unique_ptr<RasterBackend> backend;
    testpic::Picture pic;
};

TEST_F(RasterTest, AQuadOfTwoTrianglesBlendsEveryPixelExactlyOnce) {
    // A rotated half-transparent quad: the shared diagonal is where double blending would show.
    Vertex q[4] = {V(32, 4, 128), V(60, 32, 128), V(32, 60, 128), V(4, 32, 128)};
    int idx[6] = {0, 1, 2, 0, 2, 3};
    backend->DrawTriangles({}, q, 4, idx, 6);
    pic.FromSurface(surface);
    int inside = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            Rgb c = pic.At(x, y);
            if (c.r == 0) continue;
            ++inside;
            EXPECT_EQ(c.r, 128) << "pixel " << x << "," << y << " blended twice or partly";
        }
    // The diamond has area 28 * 28 * 2 = 1568 pixels; the fill rule counts centres inside.
    EXPECT_NEAR(inside, 1568, 60);
    EXPECT_EQ(At(32, 32).r, 128) << "no gap along the diagonal";
}

TEST_F(RasterTest, ClipRectangleLimitsDrawing) {
    RectI clip{10, 10, 20, 20};
    backend->SetClip(&clip);
    Vertex q[4] = {V(0, 0), V(64, 0), V(64, 64), V(0, 64)};
    int idx[6] = {0, 1, 2, 0, 2, 3};
    backend->DrawTriangles({}, q, 4, idx, 6);
    pic.FromSurface(surface);
    EXPECT_EQ(pic.Count(0, 0, 64, 64, {255, 255, 255}, 0), 400);
    EXPECT_EQ(pic.At(10, 10).r, 255);
    EXPECT_EQ(pic.At(9, 10).r, 0);
    EXPECT_EQ(pic.At(30, 30).r, 0);
}

TEST_F(RasterTest, TintMultipliesTheTextureAndAlphaLeavesTheBackground) {
    TextureId disc = backend->DiscTexture();
    ASSERT_TRUE(disc);
    Vertex q[4] = {V(0, 0, 255, 0, 0), V(64, 0, 255, 1, 0), V(64, 64, 255, 1, 1),
                   V(0, 64, 255, 0, 1)};
    for (Vertex& v : q) v.r = 255, v.g = 128, v.b = 0;
    int idx[6] = {0, 1, 2, 0, 2, 3};
    backend->DrawTriangles(disc, q, 4, idx, 6);
    EXPECT_EQ(At(32, 32).r, 255);
    EXPECT_NEAR(At(32, 32).g, 128, 1) << "the tint multiplies the white disc";
    EXPECT_EQ(At(32, 32).b, 0);
    EXPECT_EQ(At(1, 1).r, 0) << "the disc's transparent corner leaves the background";
}

// A clear of the whole target waits for the first polygon; an opaque picture drawn first is
// cleared around instead of over. The pixels must match clearing first, whatever the shape.
TEST(RasterClear, AnOpaquePictureDrawnFirstLeavesTheSamePixelsAsClearingFirst) {
    SpriteRef sky = Sprite::Load("sprites/level/Playground/sky");
    ASSERT_TRUE(sky);
    struct Case {
        const char* what;
        float x0, y0, x1, y1;
        float turn;  // corner offset that rotates the quad
        bool clipAfterClear;
    };
    const Case cases[] = {
        {"covers the whole target", -4, -4, 70, 70, 0, false},
        {"covers the top part", 0, 0, 64, 40.3f, 0, false},
        {"inside, off every edge", 7.5f, 9.2f, 50.1f, 33.7f, 0, false},
        {"rotated", 10, 5, 50, 45, 9, false},
        {"off the target", 80, 80, 120, 120, 0, false},
        {"with a clip set after the clear", 0, 0, 64, 64, 0, true},
    };
    for (const Case& c : cases) {
        SDL_Surface* surfaces[2];
        for (int k = 0; k < 2; ++k) {
            surfaces[k] = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
            RasterBackend backend(surfaces[k]);
            backend.BeginFrame();
            backend.Clear({0.2f, 0.4f, 0.9f, 1});
            if (k == 1) {
                // Reference: an invisible flat polygon first makes the clear happen at once.
                Vertex f[3] = {
                    {0, 0, 0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0, 0, 0}};
                int fi[3] = {0, 1, 2};
                backend.DrawTriangles({}, f, 3, fi, 3);
            }
            RectI clip{5, 6, 40, 30};
            if (c.clipAfterClear) backend.SetClip(&clip);
            TextureId tex = backend.SpriteTexture(*sky, 64);
            ASSERT_TRUE(tex);
            Vertex q[4] = {{c.x0 + c.turn, c.y0, 255, 255, 255, 255, 0, 0},
                           {c.x1, c.y0 + c.turn, 255, 255, 255, 255, 1, 0},
                           {c.x1 - c.turn, c.y1, 255, 255, 255, 255, 1, 1},
                           {c.x0, c.y1 - c.turn, 255, 255, 255, 255, 0, 1}};
            int idx[6] = {0, 1, 2, 0, 2, 3};
            backend.DrawTriangles(tex, q, 4, idx, 6);
            backend.EndFrame();
        }
        testpic::Picture lazy, eager;
        lazy.FromSurface(surfaces[0]);
        eager.FromSurface(surfaces[1]);
        int differ = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                Rgb a = lazy.At(x, y), b = eager.At(x, y);
                differ += a.r != b.r || a.g != b.g || a.b != b.b;
            }
        EXPECT_EQ(differ, 0) << c.what;
        if (c.x1 < 60) {
            EXPECT_EQ(lazy.At(63, 63).b, 230) << c.what << ": the clear shows";
        }
        for (SDL_Surface* s : surfaces) SDL_FreeSurface(s);
    }
}

}  // namespace
