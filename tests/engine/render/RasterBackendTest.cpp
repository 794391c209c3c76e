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

// Draws small scenes into 32-bit SDL surfaces with RasterBackend and checks the pixels. The
// RasterTest cases draw on a black 64x64 target and compare with known values. The later tests
// draw a scene twice, by a plain path and by a faster one (a delayed clear, vector spans, deferred
// drawing), and require equal results, so they need no stored picture. For the last two,
// DrawOverNoise supplies a noisy target and returns its words, DrawShape draws the quads and
// Differ counts mismatches. The vector switch is static, so its setting outlives any one backend.
class RasterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        backend = std::make_unique<RasterBackend>(surface);
        backend->BeginFrame();
        backend->Clear(Color::Black());
    }
    void TearDown() override {
        // The backend was built on this surface, so it goes first.
        backend.reset();
        SDL_FreeSurface(surface);
    }
    // Copies the whole surface again on each call. Loops over many pixels load pic once and read
    // that instead.
    Rgb At(int x, int y) {
        pic.FromSurface(surface);
        return pic.At(x, y);
    }
    // A white vertex, opaque and at texture corner (0, 0) unless told otherwise.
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
    // Both triangles use the edge from corner 0 to corner 2, the vertical line x = 32. White at
    // alpha 128 over black gives 128; blending a pixel twice would give about 192, and a gap would
    // leave 0.
    int idx[6] = {0, 1, 2, 0, 2, 3};
    backend->DrawTriangles({}, q, 4, idx, 6);
    pic.FromSurface(surface);
    int inside = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            Rgb c = pic.At(x, y);
            // The target was cleared to black, so zero red means the quad did not touch the pixel.
            if (c.r == 0) continue;
            ++inside;
            EXPECT_EQ(c.r, 128) << "pixel " << x << "," << y << " blended twice or partly";
        }
    // The diamond has area 28 * 28 * 2 = 1568 pixels; the fill rule counts centres inside.
    EXPECT_NEAR(inside, 1568, 60);
    EXPECT_EQ(At(32, 32).r, 128) << "no gap along the diagonal";
}

TEST_F(RasterTest, ClipRectangleLimitsDrawing) {
    // Position and size, not two corners: pixels 10 to 29 are inside both ways, which makes 20 *
    // 20 = 400, and (30, 30) is the first one outside.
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
        // With 9, the quad from (10, 5) to (50, 45) gets the corners (19, 5), (50, 14), (41, 45)
        // and (10, 36).
        float turn;  // corner offset that rotates the quad
        bool clipAfterClear;
    };
    // The fractional edges put the border of the picture between pixel centres, where clearing
    // around it could miss or overwrite a row or column. The case off the target checks that the
    // clear still happens when the first polygon paints nothing.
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
        // Surface 0 takes the delayed clear and surface 1 the immediate one. The backend lives
        // inside the loop body, so it is gone before the surfaces are freed below.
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
            // The clip arrives after the clear was asked for, so the clear must still reach the
            // whole target although the picture is held to x 5 to 44 and y 6 to 35.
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
                // Compares the three colour channels and leaves alpha out, unlike Differ below.
                differ += a.r != b.r || a.g != b.g || a.b != b.b;
            }
        EXPECT_EQ(differ, 0) << c.what;
        // Chosen so that (63, 63) lies outside the picture. The clear's blue is 0.9 * 255 = 229.5,
        // which rounds to 230. Without this check two surfaces that were both left uncleared would
        // still match.
        if (c.x1 < 60) {
            EXPECT_EQ(lazy.At(63, 63).b, 230) << c.what << ": the clear shows";
        }
        for (SDL_Surface* s : surfaces) SDL_FreeSurface(s);
    }
}

// Shapes the spans tests draw: a quad of a picture, the white disc or a flat colour.
struct Shape {
    const char* what;
    const Sprite* sprite;  // nullptr: the white disc (mask) when texSize > 0, else flat
    int texSize;
    float cx, cy, w, h, turn;  // centre, size, rotation in degrees
    uint8_t r, g, b, a;
};

// Draws the shape as one quad turned about its centre. It sets neither frame nor clip, so the
// caller does both.
void DrawShape(RasterBackend& backend, const Shape& c) {
    TextureId tex;
    if (c.sprite)
        tex = backend.SpriteTexture(*c.sprite, c.texSize);
    else if (c.texSize > 0)
        tex = backend.DiscTexture(c.texSize);
    // A missing texture is right for a flat shape only. The ASSERT leaves just this helper, and
    // the calling test carries on with the failure recorded.
    ASSERT_TRUE(tex || c.texSize == 0) << c.what;
    float rad = c.turn * 3.14159265f / 180.0f, cs = std::cos(rad), sn = std::sin(rad);
    const float corner[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    Vertex q[4];
    for (int j = 0; j < 4; ++j) {
        float x = corner[j][0] * c.w / 2, y = corner[j][1] * c.h / 2;
        // Corners run from -1 to 1, so adding 1 and halving gives texture coordinates from 0 to 1.
        q[j] = {c.cx + x * cs - y * sn, c.cy + x * sn + y * cs, c.r, c.g, c.b, c.a,
                (corner[j][0] + 1) / 2, (corner[j][1] + 1) / 2};
    }
    int idx[6] = {0, 1, 2, 0, 2, 3};
    backend.DrawTriangles(tex, q, 4, idx, 6);
}

// An odd-sized target over noise with every alpha byte (a span that skips a clear texel must
// leave it as it was), drawn by `draw` and read back.
constexpr int kSpanW = 203, kSpanH = 117;

// A small repeatable number source: the fixed seed gives the same shapes on each run, so a failure
// can be reproduced. The unsigned product wraps by definition, and the shift keeps the top 24
// bits, which a float holds exactly.
struct Lcg {
    uint32_t seed = 12345;
    float operator()(float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * float(seed >> 8) / float(1 << 24);
    }
};

const std::vector<uint32_t>& Noise() {
    // Built once and shared, so all runs start from the same background and can be compared word
    // for word.
    static const std::vector<uint32_t> noise = [] {
        Lcg rnd{777};
        std::vector<uint32_t> px(size_t(kSpanW) * kSpanH);
        // One number fills the upper 16 bits, alpha and red, and another the lower 16, green and
        // blue.
        for (uint32_t& p : px) p = uint32_t(rnd(0, 1) * 65536.0f) << 16 | uint32_t(rnd(0, 65535));
        return px;
    }();
    return noise;
}

// Runs draw on a new surface filled with the noise and returns the finished words, alpha included.
// The callable must begin and end the frame itself.
template <class Fn>
std::vector<uint32_t> DrawOverNoise(Fn&& draw) {
    const std::vector<uint32_t>& noise = Noise();
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, kSpanW, kSpanH, 32, SDL_PIXELFORMAT_ARGB8888);
    // Copied row by row because the surface's pitch may be larger than kSpanW * 4.
    for (int y = 0; y < kSpanH; ++y)
        std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch, &noise[size_t(y) * kSpanW],
                    kSpanW * 4);
    {
        // The inner block ends the backend's life before the pixels are read back and the surface
        // is freed.
        RasterBackend backend(s);
        draw(backend);
    }
    std::vector<uint32_t> out(noise.size());
    for (int y = 0; y < kSpanH; ++y)
        std::memcpy(&out[size_t(y) * kSpanW], static_cast<uint8_t*>(s->pixels) + y * s->pitch,
                    kSpanW * 4);
    SDL_FreeSurface(s);
    return out;
}

// Counts whole words that differ, so a change in alpha alone counts too. Both vectors must have
// the same length, since the loop follows the first.
int Differ(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
}

// Shapes take raw pointers from these references, so this object has to outlive the shapes made
// from it.
struct SpanSprites {
    SpriteRef sky = Sprite::Load("sprites/level/Playground/sky");
    SpriteRef crate = Sprite::Load("sprites/demo/crate");
    SpriteRef coin = Sprite::Load("sprites/demo/coin");
    bool Ok() const { return sky && crate && coin; }
};

// The vector span loops against the plain ones over every kind of span the game draws (opaque,
// translucent, tinted and white-mask pictures, flat fills; upright, rotated, magnified and
// minified), each drawn on the same noisy background: the bytes must be the same.
TEST(RasterSpans, VectorLoopsLeaveTheSameBytesAsThePlainOnes) {
    // The call switches the vector loops on and also reports whether there are any; without them
    // both runs would take the plain path and prove nothing.
    if (!RasterBackend::UseVectorSpans(true)) GTEST_SKIP() << "no vector span loops on this CPU";
    SpanSprites sp;
    ASSERT_TRUE(sp.Ok());
    const auto &sky = sp.sky, &crate = sp.crate, &coin = sp.coin;
    constexpr int kW = kSpanW, kH = kSpanH;
    // The texture size against the drawn size sets the scaling: 128 texels over 260 pixels
    // magnify, 512 over 150 minify by about 3.4, and 128 over 80 is the 1.6 case. Ratios just
    // above 1, exactly 1 and exactly 2 are listed separately.
    std::vector<Shape> cases = {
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
    Lcg rnd;
    const Sprite* kinds[] = {sky.get(), crate.get(), coin.get(), nullptr};
    // The remainders mix the features independently: one shape in three is translucent, one in
    // five tinted and every second one turned.
    for (int i = 0; i < 40; ++i) {
        const Sprite* sp = kinds[i % 4];
        uint8_t a = i % 3 == 0 ? uint8_t(rnd(1, 255)) : 255;
        uint8_t tint = i % 5 == 0 ? uint8_t(rnd(0, 255)) : 255;
        // i % 8 == 3 falls only where i % 4 == 3, the entry without a sprite, so size 0 turns half
        // of the discs into flat fills and no picture gets size 0. Centres may lie up to 20 pixels
        // off the target, so edges cut through many shapes.
        cases.push_back({"random", sp, i % 8 == 3 ? 0 : int(rnd(8, 300)), rnd(-20, kW + 20),
                         rnd(-20, kH + 20), rnd(3, 250), rnd(3, 150), i % 2 ? rnd(-90, 90) : 0, 255,
                         tint, uint8_t(255 - tint / 2), a});
    }
    for (const Shape& c : cases) {
        std::vector<uint32_t> out[2];
        for (int k = 0; k < 2; ++k) {
            // Run 0 uses the plain loops and run 1 the vector ones.
            RasterBackend::UseVectorSpans(k == 1);
            out[k] = DrawOverNoise([&](RasterBackend& backend) {
                backend.BeginFrame();
                DrawShape(backend, c);
                backend.EndFrame();
            });
        }
        EXPECT_EQ(Differ(out[0], out[1]), 0) << c.what << " at " << c.cx << "," << c.cy << " size "
                                             << c.w << "x" << c.h << " turned " << c.turn;
        // Matching outputs would also come from drawing nothing, so the named shapes must change
        // the noise. A random one may miss the target altogether and is let off.
        if (std::strcmp(c.what, "random") != 0) {
            EXPECT_GT(Differ(out[0], Noise()), 0) << c.what << " drew nothing";
        }
    }
    // Leaves the vector loops on for tests that run later in this process.
    RasterBackend::UseVectorSpans(true);
}

// Deferred, a frame leaves out the rows that a later draw paints over whole; the bytes must be
// those of drawing each at once, whatever lies over what.
TEST(RasterDeferred, LeavesTheSameBytesAsDrawingEachAtOnce) {
    SpanSprites sp;
    ASSERT_TRUE(sp.Ok());
    const float W = kSpanW, H = kSpanH;
    // A step of a frame: a shape, a clear (sprite and texSize unused; a > 0 clips it to the
    // left half) or a clip for the steps after it (what == "clip"; a == 0 takes it off).
    struct Step {
        Shape shape;
        bool clear = false, clip = false;
    };
    auto shape = [](Shape s) { return Step{s, false, false}; };
    // Drawn 30 larger than the target each way, so all of its edges fall outside and it covers
    // every pixel.
    const Shape skyAll{"sky", sp.sky.get(), 128, W / 2, H / 2, W + 30, H + 30,
                       0,     255,          255, 255,   255};
    // Three times as wide as the target, so a slightly turned band still runs past both sides.
    // Alpha decides whether it can hide what lies below: 255 can, 254 cannot.
    auto band = [&](float y0, float y1, uint8_t a, float turn = 0) {
        return shape(
            {"band", nullptr, 0, W / 2, (y0 + y1) / 2, W * 3, y1 - y0, turn, 40, 120, 30, a});
    };
    const Step clear{{"clear", nullptr, 0, 0, 0, 0, 0, 0, 50, 90, 200, 0}, true, false};
    const Step clearLeft{{"clear", nullptr, 0, 0, 0, 0, 0, 0, 200, 90, 50, 1}, true, false};
    const Step clipSome{{"clip", nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, false, true};
    const Step clipOff{{"clip", nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false, true};
    const Step coin = shape({"coin", sp.coin.get(), 64, 60, 60, 70, 70, 20, 255, 255, 255, 255});
    const Step crate = shape({"crate", sp.crate.get(), 32, 150, 80, 80, 80, 0, 255, 230, 230, 200});
    struct Scene {
        const char* what;
        std::vector<Step> steps;
        // Equal bytes alone would pass even if deferring left nothing out, so the named scenes
        // also state whether it should.
        bool hides;  // some row must be left out
    };
    // The band turned by 4 degrees shifts by about 7 rows from the middle to either side, so of
    // rows 20 to 100 it paints roughly 28 to 92 whole, enough to hide parts of the coin and crate.
    // The scene ends with a draw on top, which must survive.
    std::vector<Scene> scenes = {
        {"a clear under the sky, the sky under ground bands",
         {clear, shape(skyAll), coin, band(60, 117, 255), crate, band(50, 90, 255),
          band(80, 100, 140)},
         true},
        {"a picture with clear texels covers nothing",
         {clear, coin,
          shape({"crate", sp.crate.get(), 64, W / 2, H / 2, W * 2, H * 2, 0, 255, 255, 255, 255})},
         false},
        {"translucent bands cover nothing", {shape(skyAll), band(0, 117, 254), crate}, false},
        {"a band under a clip covers only the clip",
         {coin, clipSome, band(0, 117, 255), clipOff, crate},
         false},
        {"a clip around the sky", {clear, clipSome, shape(skyAll), clipOff, coin}, false},
        {"a rotated band wide enough to cover rows",
         {coin, crate, band(20, 100, 255, 4), coin},
         true},
        {"a clear of part of the target under and over",
         {clearLeft, band(30, 70, 255), clearLeft, coin, clear, crate},
         true},
        {"the sky drawn twice", {shape(skyAll), coin, shape(skyAll), crate}, true},
    };
    // And random frames of the same steps.
    Lcg rnd{99};
    for (int i = 0; i < 30; ++i) {
        Scene s{"random", {}, false};
        for (int k = 0; k < 7; ++k) {
            // Cut to a whole number from 0 to 8, one for each entry of steps.
            int pick = int(rnd(0, 9));
            float y0 = rnd(-10, H), y1 = y0 + rnd(1, 80);
            // All nine steps are built although one is used, so each round takes the same count of
            // random numbers. Braced lists are evaluated left to right, which fixes the order of
            // those calls.
            Step steps[9] = {clear,
                             clearLeft,
                             clipSome,
                             clipOff,
                             coin,
                             crate,
                             shape(skyAll),
                             band(y0, y1, 255, rnd(-3, 3)),
                             band(y0, y1, uint8_t(rnd(1, 255)))};
            s.steps.push_back(steps[pick]);
        }
        scenes.push_back(s);
    }
    for (const Scene& scene : scenes) {
        int hidden = 0;
        std::vector<uint32_t> out[2];
        for (int k = 0; k < 2; ++k) {
            out[k] = DrawOverNoise([&](RasterBackend& backend) {
                // Run 0 draws at once and is the reference; run 1 defers.
                backend.SetDeferred(k == 1);
                backend.BeginFrame();
                for (const Step& st : scene.steps) {
                    if (st.clip) {
                        // A clip stays in force for the steps after it. This one covers x 7 to 107
                        // and y 5 to 101, so even a full-width band leaves part of each row
                        // visible and may not hide it.
                        RectI half{7, 5, kSpanW / 2, kSpanH - 20};
                        backend.SetClip(st.shape.a ? &half : nullptr);
                    } else if (st.clear) {
                        RectI left{0, 0, kSpanW / 2, kSpanH};
                        if (st.shape.a) backend.SetClip(&left);
                        backend.Clear(
                            {st.shape.r / 255.0f, st.shape.g / 255.0f, st.shape.b / 255.0f, 1});
                        // Takes the clip off altogether, so a clip set by an earlier step ends
                        // here too, in both runs alike.
                        if (st.shape.a) backend.SetClip(nullptr);
                    } else {
                        DrawShape(backend, st.shape);
                    }
                }
                backend.EndFrame();
                // Read after EndFrame, when the deferred draws are done, and before the backend
                // goes out of scope.
                if (k == 1) hidden = backend.Stats().rowsHidden;
            });
        }
        EXPECT_EQ(Differ(out[0], out[1]), 0) << scene.what;
        // Checked both ways: a scene that hides must lose at least one row, and the others none.
        // For random scenes the answer is not known beforehand, so they are held to equal bytes
        // only.
        if (std::strcmp(scene.what, "random") != 0) {
            EXPECT_EQ(hidden > 0, scene.hides) << scene.what << ": " << hidden << " rows left out";
        }
    }
}

}  // namespace
