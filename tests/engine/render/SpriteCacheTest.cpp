// The sprite cache: pixels made by the worker pool equal those made in the caller; atlas pages on
// disk give back the very same pixels, so a second start rasterises nothing; a changed file or
// a damaged page rasterises again; and a window's frame after the preload never waits for or
// makes a sprite, while one the preload could not know is drawn once the workers have it.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteCache.h"
#include "engine/ui/Image.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

std::string Svg(const char* fill, int w, int h) {
    return Str("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"", w, "\" height=\"", h,
               "\" viewBox=\"0 0 ", w, " ", h, "\"><rect x=\"1\" y=\"1\" width=\"", w - 2,
               "\" height=\"", h - 2, "\" rx=\"3\" fill=\"", fill,
               "\"/><circle cx=\"4\" cy=\"4\" r=\"3\" fill=\"#102030\"/></svg>");
}

class SpriteCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("wreckdoll-sprite-cache-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir / "art");
        sprites::SetWorkers(0);
        sprites::Clear();
        sprites::SetCacheDir((dir / "cache").string());
        log::SetSink([this](bool error, std::string_view text) {
            if (error) errors.emplace_back(text);
        });
    }
    void TearDown() override {
        log::SetSink({});
        sprites::SetWorkers(0);
        sprites::SetCacheDir("");
        sprites::Clear();
        fs::remove_all(dir);
    }
    std::shared_ptr<Sprite> Make(const std::string& name, const std::string& svg) {
        std::string file = (dir / "art" / (name + ".svg")).string();
        std::ofstream(file, std::ios::binary) << svg;
        auto s = std::make_shared<Sprite>("test/" + name, file, true, Vec2{40, 20});
        made.push_back(s);
        return s;
    }
    std::vector<uint32_t> Pixels(const Sprite& s, int w, int h) {
        sprites::Request(s, w, h);
        SpriteImageRef img = sprites::Take(s, w, h, true);
        return img ? img->argb : std::vector<uint32_t>{};
    }
    std::vector<fs::path> Pages() const {
        std::vector<fs::path> out;
        for (const auto& f : fs::directory_iterator(dir / "cache" / "sprites"))
            if (f.path().extension() == ".page") out.push_back(f.path());
        return out;
    }

    fs::path dir;
    std::vector<std::string> errors;
    std::vector<std::shared_ptr<Sprite>> made;
};

// Sizes as the backends ask for them: a wide one, a small one, one the rasteriser may round.
const struct { int w, h; } kSizes[] = {{80, 40}, {17, 9}, {231, 115}, {40, 20}};

TEST_F(SpriteCacheTest, AtlasPagesGiveBackTheSamePixelsAndASecondStartRasterisesNothing) {
    auto a = Make("a", Svg("#E04040", 40, 20));
    auto b = Make("b", Svg("#40A0E0", 40, 20));
    std::vector<std::vector<uint32_t>> first;
    for (const auto& s : kSizes) {
        first.push_back(Pixels(*a, s.w, s.h));
        first.push_back(Pixels(*b, s.w, s.h));
        ASSERT_FALSE(first.back().empty());
    }
    EXPECT_NE(first[0], first[1]);
    sprites::Flush();
    ASSERT_FALSE(Pages().empty());
    sprites::Stats before = sprites::GetStats();

    sprites::Clear();  // as a new process: nothing in memory, the index read again
    size_t i = 0;
    for (const auto& s : kSizes) {
        EXPECT_EQ(Pixels(*a, s.w, s.h), first[i++]) << s.w << "x" << s.h;
        EXPECT_EQ(Pixels(*b, s.w, s.h), first[i++]) << s.w << "x" << s.h;
    }
    sprites::Stats after = sprites::GetStats();
    EXPECT_EQ(after.rasterised, before.rasterised);
    EXPECT_EQ(after.fromDisk, before.fromDisk + 8);
    EXPECT_TRUE(errors.empty());
}

TEST_F(SpriteCacheTest, AChangedFileOrADamagedPageIsRasterisedAgain) {
    auto a = Make("a", Svg("#E04040", 40, 20));
    std::vector<uint32_t> red = Pixels(*a, 80, 40);
    sprites::Flush();
    ASSERT_EQ(Pages().size(), 1u);

    // Same name, new content: the key is the content, so the old page does not answer.
    auto changed = Make("a", Svg("#20C020", 40, 20));
    sprites::Clear();
    int rasterised = sprites::GetStats().rasterised;
    std::vector<uint32_t> green = Pixels(*changed, 80, 40);
    EXPECT_NE(green, red);
    EXPECT_EQ(sprites::GetStats().rasterised, rasterised + 1);
    sprites::Flush();
    ASSERT_EQ(Pages().size(), 2u);

    // Every page cut short: logged, removed, and the sprite is made from its file.
    for (const fs::path& p : Pages()) fs::resize_file(p, fs::file_size(p) / 2);
    sprites::Clear();
    EXPECT_EQ(Pixels(*changed, 80, 40), green);
    EXPECT_EQ(sprites::GetStats().rasterised, rasterised + 2);
    EXPECT_TRUE(Pages().empty());
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("damaged page"), std::string::npos);
}

TEST_F(SpriteCacheTest, TheWorkerPoolMakesWhatTheCallerWouldAndAnUnreadableFileOnce) {
    auto a = Make("a", Svg("#E04040", 40, 20));
    std::vector<std::vector<uint32_t>> inCaller;
    for (const auto& s : kSizes) inCaller.push_back(Pixels(*a, s.w, s.h));
    sprites::SetCacheDir("");
    sprites::Clear();

    sprites::SetWorkers(3);
    auto missing =
        std::make_shared<Sprite>("test/missing", (dir / "none.svg").string(), true, Vec2{4, 4});
    for (const auto& s : kSizes) sprites::Request(*a, s.w, s.h);
    sprites::Request(*missing, 8, 8);
    sprites::WaitAll();
    size_t i = 0;
    for (const auto& s : kSizes) {
        SpriteImageRef img = sprites::Take(*a, s.w, s.h, false);
        ASSERT_TRUE(img) << s.w << "x" << s.h;
        EXPECT_EQ(img->argb, inCaller[i++]);
    }
    EXPECT_FALSE(sprites::Take(*missing, 8, 8, false));
    EXPECT_FALSE(sprites::Take(*missing, 8, 8, true));
    ASSERT_EQ(errors.size(), 1u);  // logged once, by the thread that took it
    EXPECT_NE(errors[0].find("test/missing"), std::string::npos);
}

class SpritePreloadTest : public RenderFixture {
  protected:
    void TearDown() override {
        sprites::SetWorkers(0);
        sprites::Clear();
        RenderFixture::TearDown();
    }
    Image* Picture(const char* name, Vec2 at, Vec2 size, bool shown) {
        Node* n = engine.CreateNode(name);
        n->SetLayer(5);
        n->SetLocalPosition({at.x, at.y, 0});
        auto* img = n->AddComponent<Image>();
        img->sprite = Sprite::Load("sprites/ui/coin");
        img->size = size;
        n->SetActive(shown);
        return img;
    }
};

TEST_F(SpritePreloadTest, AFrameAfterThePreloadNeverWaitsAndALateSpriteShowsWhenMade) {
    PixelCamera();
    Image* shown = Picture("Shown", {-50, 0}, {40, 40}, true);
    Image* hidden = Picture("Hidden", {50, 0}, {60, 60}, false);
    // The same scene drawn with everything made in the caller, for comparison.
    hidden->node()->SetActive(true);
    Draw();
    testpic::Picture expected = pic;
    hidden->node()->SetActive(false);
    renderer = std::make_unique<Renderer>(*(backend = std::make_unique<RasterBackend>(surface)));
    sprites::Clear();

    sprites::SetWorkers(2);
    renderer->Preload(engine.Root());
    sprites::WaitAll();
    Draw();
    EXPECT_EQ(backend->Stats().spriteMisses, 0);
    hidden->node()->SetActive(true);  // the end panel opening: made by the preload already
    Draw();
    EXPECT_EQ(backend->Stats().spriteMisses, 0);
    EXPECT_EQ(pic.px, expected.px);

    // A size nobody asked for yet: drawn at the nearest size this backend has, never made here
    // (the workers held, or a quick one could finish it between the request and the take).
    shown->size = {80, 80};
    sprites::HoldWorkers(true);
    Draw();
    EXPECT_EQ(backend->Stats().spriteMisses, 1);
    EXPECT_NE(At(-50, 35).r + At(-50, 35).g, 0);
    sprites::HoldWorkers(false);
    sprites::WaitAll();
    Draw();
    EXPECT_EQ(backend->Stats().spriteMisses, 0);
    EXPECT_EQ(backend->Stats().spriteRasters, 1);
}

}  // namespace
