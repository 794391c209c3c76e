// The facade's rating, sharing, the debug erase key, and the checks on what reaches the system:
// addresses, programs started for sharing and downloaded pictures.
#include <filesystem>
#include <fstream>
#include <thread>

#include <SDL.h>
#include <SDL_image.h>

#include "ServiceScene.h"
#include "engine/platform/OpenUrl.h"
#include "engine/platform/ScreenCapture.h"
#include "engine/platform/Share.h"
#include "engine/render/Input.h"
#include "services/CommunityController.h"

namespace {

// Checks what leaves the program through the facade and the platform helpers. Tests install an
// opener or spawner that records what it is given and starts nothing, then compare the order and
// the exact arguments.
class FacadeTest : public ServiceScene {
  protected:
    void SetUp() override {
        ServiceScene::SetUp();
        MakeRoot();
    }
    void TearDown() override {
        // Removes the opener here because the lambdas the tests install refer to local vectors,
        // which are gone once the test body returns.
        eng::platform::SetUrlOpener({});
        ServiceScene::TearDown();
    }
};

TEST_F(FacadeTest, ARatingRunsItsRewardBeforeTheStorePageOpens) {
    std::vector<std::string> order;
    eng::platform::SetUrlOpener([&](const std::string& url) {
        order.push_back("open " + url);
        return true;
    });
    BridgeController::RateGame([&] { order.push_back("reward"); });
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0], "reward");
    EXPECT_EQ(order[1], "open " + ServiceController::BuildSetting("storeUrl"));
    BridgeController::RateGame(nullptr);
    EXPECT_EQ(order.size(), 3u) << "a rating without a reward still opens the page";
}

TEST_F(FacadeTest, OnlyWebAddressesReachTheSystemOpener) {
    std::vector<std::string> opened;
    eng::platform::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    // The list covers other schemes, an empty text, a missing host and a space inside the address.
    // The recorded count of 1 below shows that no refused address got as far as the opener.
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "", "http:///nohost",
                            "https://a.example/x y", "ftp://a.example/"})
        EXPECT_FALSE(eng::platform::OpenUrl(bad)) << bad;
    EXPECT_TRUE(eng::platform::OpenUrl("https://a.example/store?id=1"));
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(FacadeTest, ShareTextReachesTheOpenerAsArgumentsNeverThroughAShell) {
    std::vector<std::string> argv;
    eng::platform::SetSpawner([&](const std::vector<std::string>& a) {
        argv = a;
        return true;
    });
    const std::string subject = "https://x.example/?a=1;rm -rf ~ $(touch pwned) `id`";
    ASSERT_TRUE(eng::platform::ShareFile("/tmp/shared img.png", subject, "Wreck \"doll\""));
    eng::platform::SetSpawner({});
    // Seven parts are the program and three pairs, with the checked values at 2, 4 and 6. Each
    // must come through unchanged, with its spaces, quotes and $( ), since no shell splits or
    // expands it.
    ASSERT_EQ(argv.size(), 7u);
    EXPECT_EQ(argv[0], "xdg-email");
    EXPECT_EQ(argv[2], subject);
    EXPECT_EQ(argv[4], "Wreck \"doll\"");
    EXPECT_EQ(argv[6], "/tmp/shared img.png");

    // The real starter: a file name full of shell syntax arrives as one argument.
    std::filesystem::path dir = std::filesystem::path(WRECKDOLL_BINARY_DIR) / "test-spawn";
    // A file left by an earlier run would make the check below pass without the program having
    // run.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::string name = (dir / "a;b $(echo c) `d` 'e'").string();
    ASSERT_TRUE(eng::platform::SpawnDetached({"touch", name}));
    // The program runs detached, so the test polls for its file, for up to about 500 x 10 ms = 5
    // s.
    for (int i = 0; i < 500 && !std::filesystem::exists(name); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(std::filesystem::exists(name));
    // Had a shell split the name at its spaces or semicolon, the folder would not hold just this
    // one entry.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
    EXPECT_FALSE(eng::platform::SpawnDetached({"no-such-program-wreckdoll"}));
}

TEST_F(FacadeTest, KeypadEnterErasesTheProfileOnlyInADebugBuild) {
    prefs.SetFloat("Coin", 1234);
    std::vector<std::string> lines;
    eng::log::SetSink([&](bool, std::string_view l) { lines.emplace_back(l); });
    eng::input::FeedKey("Keypad Enter", true);
    eng::input::FeedKey("Keypad Enter", false);
    eng::log::SetSink({});
#ifdef NDEBUG
    EXPECT_FLOAT_EQ(prefs.GetFloat("Coin", 0), 1234) << "a release build ignores the key";
    EXPECT_TRUE(lines.empty());
#else
    EXPECT_FLOAT_EQ(prefs.GetFloat("Coin", 0), 0);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("erased every key"), std::string::npos);
#endif
}

TEST(PictureTest, OnlySmallWellFormedPngOrJpegPicturesAreKept) {
    eng::log::SetQuiet(true);
    std::filesystem::path out = std::filesystem::path(WRECKDOLL_BINARY_DIR) / "test-picture.png";
    std::filesystem::remove(out);
    // A real 64 x 32 PNG to start from.
    std::filesystem::path src = std::filesystem::path(WRECKDOLL_BINARY_DIR) / "test-source.png";
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 24, SDL_PIXELFORMAT_RGB24);
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 200, 40, 40));
    ASSERT_EQ(IMG_SavePNG(s, src.c_str()), 0);
    SDL_FreeSurface(s);
    std::ifstream in(src, std::ios::binary);
    std::string png((std::istreambuf_iterator<char>(in)), {});
    // 33 bytes are the 8-byte PNG signature and the whole IHDR chunk of 4 + 4 + 13 + 4 bytes,
    // which the next block cuts out.
    ASSERT_GT(png.size(), 33u);
    // A PNG header that claims a 30000 x 30000 picture, then nothing.
    std::string bomb = png.substr(0, 33);
    // Width starts at byte 16 and height at byte 20, both big-endian: 0x00007530 is 0x75 x 256 +
    // 0x30 = 29952 + 48 = 30000.
    for (int i : {16, 20}) {
        bomb[size_t(i)] = 0, bomb[size_t(i) + 1] = 0, bomb[size_t(i) + 2] = char(0x75),
        bomb[size_t(i) + 3] = char(0x30);
    }
    std::string truncated = png.substr(0, png.size() / 2);
    for (const std::string& bad :
         {std::string("GIF89a...."), std::string("<svg/>"), bomb, truncated, std::string()})
        EXPECT_FALSE(eng::platform::DecodePictureToPng(bad, out.string(), 1024));
    EXPECT_FALSE(std::filesystem::exists(out));
    int w = 0, h = 0;
    EXPECT_TRUE(eng::platform::DecodePictureToPng(png, out.string(), 1024, &w, &h));
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 32);
    EXPECT_TRUE(std::filesystem::exists(out));
    // The height of 32 fits the limit of 40 but the width of 64 does not, so one side too long is
    // enough for a refusal.
    EXPECT_FALSE(eng::platform::DecodePictureToPng(png, out.string(), 40)) << "wider than 40";
    eng::log::SetQuiet(false);
}

}  // namespace
