// Our rasteriser against its contract: triangles that share an edge neither overlap nor leave a
// gap, alpha blends once, tint multiplies textures and the clip rectangle holds; its fast paths
// leave the same pixels as the plain ones.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cmath>
#include <cstring>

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

// The vector span loops against the plain ones over every kind of span the game draws (opaque,
// translucent, tinted and white-mask pictures, flat fills; upright, rotated, magnified and
// minified), each drawn on the same noisy background: the bytes must be the same.
TEST(RasterSpans, VectorLoopsLeaveTheSameBytesAsThePlainOnes) {
    if (!RasterBackend::UseVectorSpans(true)) GTEST_SKIP() << "no vector span loops on this CPU";
    SpriteRef sky = Sprite::Load("sprites/level/Playground/sky");
    SpriteRef crate = Sprite::Load("sprites/demo/crate");
    SpriteRef coin = Sprite::Load("sprites/demo/coin");
    ASSERT_TRUE(sky && crate && coin);
    constexpr int kW = 203, kH = 117;
    struct Case {
        const char* what;
        const Sprite* sprite;  // nullptr: the white disc (mask) when texSize > 0, else flat
        int texSize;
        float cx, cy, w, h, turn;  // centre, size, rotation in degrees
        uint8_t r, g, b, a;
    };
    std::vector<Case> cases = {
        {"opaque picture magnified over the target", sky.get(), 128, 101, 58, 260, 150, 0, 255, 255,
         255, 255},
        {"opaque picture minified", sky.get(), 512, 90, 50, 150, 84, 0, 255, 255, 255, 255},
        {"opaque picture a little minified", sky.get(), 128, 100, 58, 118, 66, 0, 255, 255, 255,
         255},
        {"opaque picture minified by two", sky.get(), 256, 100, 58, 128, 72, 0, 255, 255, 255, 255},
        {"opaque picture one texel a pixel", sky.get(), 64, 80, 60, 64, 36, 0, 255, 255, 255, 255},
        {"opaque picture rotated", sky.get(), 128, 100, 60, 150, 90, 17, 255, 255, 255, 255},
        {"opaque picture tinted and translucent", sky.get(), 128, 100, 60, 180, 100, 0, 200, 120,
         60, 140},
        {"picture with alpha, magnified", crate.get(), 32, 60, 50, 90, 90, 0, 255, 255, 255, 255},
        {"picture with alpha, minified", coin.get(), 256, 150, 60, 50, 50, 0, 255, 255, 255, 255},
        {"picture with alpha, a little minified", coin.get(), 100, 90, 60, 92, 92, 0, 255, 255, 255,
         255},
        {"picture with alpha, minified by 1.6", crate.get(), 128, 60, 50, 80, 80, 0, 255, 255, 255,
         255},
        {"picture with alpha, rotated and tinted", coin.get(), 64, 100, 58, 80, 80, 33, 255, 217,
         217, 255},
        {"picture with alpha, translucent", crate.get(), 64, 70, 70, 70, 70, -12, 255, 255, 255,
         77},
        {"white mask tinted", nullptr, 64, 100, 58, 60, 60, 0, 255, 128, 0, 255},
        {"white mask tinted and translucent, rotated", nullptr, 32, 90, 50, 100, 100, 40, 30, 200,
         90, 100},
        {"flat translucent", nullptr, 0, 101, 58, 190, 97, 0, 10, 20, 200, 100},
        {"flat translucent, rotated", nullptr, 0, 101, 58, 120, 60, 25, 250, 220, 20, 201},
        {"flat opaque", nullptr, 0, 50, 40, 61, 33, 0, 1, 2, 3, 255},
    };
    // And a crowd of random ones, as a frame draws them.
    uint32_t seed = 12345;
    auto rnd = [&](float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * float(seed >> 8) / float(1 << 24);
    };
    const Sprite* kinds[] = {sky.get(), crate.get(), coin.get(), nullptr};
    for (int i = 0; i < 40; ++i) {
        const Sprite* sp = kinds[i % 4];
        uint8_t a = i % 3 == 0 ? uint8_t(rnd(1, 255)) : 255;
        uint8_t tint = i % 5 == 0 ? uint8_t(rnd(0, 255)) : 255;
        cases.push_back({"random", sp, i % 8 == 3 ? 0 : int(rnd(8, 300)), rnd(-20, kW + 20),
                         rnd(-20, kH + 20), rnd(3, 250), rnd(3, 150), i % 2 ? rnd(-90, 90) : 0, 255,
                         tint, uint8_t(255 - tint / 2), a});
    }
    // Noise with every alpha byte: a span that skips a clear texel must leave it as it was.
    std::vector<uint32_t> noise(size_t(kW) * kH);
    for (uint32_t& px : noise) px = uint32_t(rnd(0, 1) * 65536.0f) << 16 | uint32_t(rnd(0, 65535));

    for (const Case& c : cases) {
        std::vector<uint32_t> out[2];
        for (int k = 0; k < 2; ++k) {
            RasterBackend::UseVectorSpans(k == 1);
            SDL_Surface* s =
                SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
            for (int y = 0; y < kH; ++y)
                std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch, &noise[size_t(y) * kW],
                            kW * 4);
            {
                RasterBackend backend(s);
                backend.BeginFrame();
                TextureId tex;
                if (c.sprite)
                    tex = backend.SpriteTexture(*c.sprite, c.texSize);
                else if (c.texSize > 0)
                    tex = backend.DiscTexture(c.texSize);
                ASSERT_TRUE(tex || c.texSize == 0) << c.what;
                float rad = c.turn * 3.14159265f / 180.0f, cs = std::cos(rad), sn = std::sin(rad);
                const float corner[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
                Vertex q[4];
                for (int j = 0; j < 4; ++j) {
                    float x = corner[j][0] * c.w / 2, y = corner[j][1] * c.h / 2;
                    q[j] = {c.cx + x * cs - y * sn, c.cy + x * sn + y * cs, c.r, c.g, c.b, c.a,
                            (corner[j][0] + 1) / 2, (corner[j][1] + 1) / 2};
                }
                int idx[6] = {0, 1, 2, 0, 2, 3};
                backend.DrawTriangles(tex, q, 4, idx, 6);
                backend.EndFrame();
            }
            out[k].resize(noise.size());
            for (int y = 0; y < kH; ++y)
                std::memcpy(&out[k][size_t(y) * kW],
                            static_cast<uint8_t*>(s->pixels) + y * s->pitch, kW * 4);
            SDL_FreeSurface(s);
        }
        int differ = 0, drawn = 0;
        for (size_t i = 0; i < noise.size(); ++i) {
            differ += out[0][i] != out[1][i];
            drawn += out[0][i] != noise[i];
        }
        EXPECT_EQ(differ, 0) << c.what << " at " << c.cx << "," << c.cy << " size " << c.w << "x"
                             << c.h << " turned " << c.turn;
        if (std::strcmp(c.what, "random") != 0) {
            EXPECT_GT(drawn, 0) << c.what << " drew nothing";
        }
    }
    RasterBackend::UseVectorSpans(true);
}

}  // namespace
