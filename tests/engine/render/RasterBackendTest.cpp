// Our rasteriser against its contract: triangles that share an edge neither overlap nor leave a
// gap, alpha blends once, tint multiplies textures and the clip rectangle holds.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "Picture.h"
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

}  // namespace
