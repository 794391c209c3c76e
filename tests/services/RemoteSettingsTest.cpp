// Remote settings fetched from a server of the test's own: good and bad records, oversized and
// stalled answers, a redirect off http, and an empty value read again with a growing wait. The
// main thread keeps stepping frames while every transfer runs.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "ServiceScene.h"
#include "TestHttpServer.h"
#include "engine/platform/CachePath.h"
#include "services/CrossPromotionController.h"

namespace {

std::string Record(const std::string& fileData) {
    nlohmann::json j = {{"mobile_ads_android", fileData}};
    return j.dump();
}

class RemoteSettingsTest : public ServiceScene {
  protected:
    void SetUp() override {
        ServiceScene::SetUp();
        cache = std::filesystem::path(WRECKDOLL_BINARY_DIR) / "test-cache" /
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(cache);
        ServiceController::SetCacheFolder(eng::platform::CachePath(cache.string()));
        eng::log::SetSink([this](bool, std::string_view line) {
            lines.emplace_back(line);
            if (std::getenv("WD_TEST_LOG"))
                fprintf(stderr, "%.*s\n", int(line.size()), line.data());
        });
    }
    void TearDown() override {
        eng::log::SetSink({});
        ServiceScene::TearDown();
    }
    /// The service root fetching from `path`, with short limits so a stalled server costs little.
    void Start(const std::string& path) {
        root = CreateServiceRoot(*engine, std::make_unique<FakeNetwork>());
        services = root->GetComponent<ServiceController>();
        services->remoteConfigUrl = server.Url(path);
        services->limits.connectTimeoutMs = 1000;
        services->limits.totalTimeoutMs = 600;
        admob = root->GetComponentInChildren<AdmobController>(true);
    }
    /// Steps frames of 1/60 s (with a short real sleep between) until `done` holds; returns the
    /// frames stepped. Gives up after 20 s of real time.
    int FramesUntil(const std::function<bool()>& done, double dt = 1.0 / 60) {
        int frames = 0;
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < giveUp) {
            engine->StepFrame(dt);
            ++frames;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(done()) << "gave up waiting";
        return frames;
    }
    bool Fetched() const {
        return services->LastFetchStatus() == ServiceController::FetchStatus::Success ||
               services->LastFetchStatus() == ServiceController::FetchStatus::Failure;
    }
    bool Logged(const std::string& text) const {
        for (const auto& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }

    TestHttpServer server;
    std::filesystem::path cache;
    ServiceController* services = nullptr;
    std::vector<std::string> lines;
};

TEST_F(RemoteSettingsTest, AGoodRecordIsAppliedOnTheNextFrameAndCachedForTheNextStart) {
    server.Json("/config", Record(R"({"timeIntersitialDefault": 30, "firstTime": 1,
                                     "enableCrossPromotion": 1, "endgameShowVideo": 1})"));
    Start("/config");
    FramesUntil([&] { return services->ischeckS3; });
    EXPECT_TRUE(services->isCheckRemote);
    EXPECT_TRUE(Logged("Fetch completed successfully!"));
    EXPECT_TRUE(Logged("thanh cong roi"));
    EXPECT_FLOAT_EQ(AdmobController::TimeShowAdDefault(), 30);
    EXPECT_EQ(AdmobController::OpenAdsOnAwake(), 1);
    EXPECT_EQ(prefs.GetInt("EnableVideoOnEndgame", 0), 1);
    EXPECT_NEAR(admob->lastTimeShowAds, engine->time.time, 0.1) << "the interval restarts";
    ASSERT_TRUE(std::filesystem::exists(cache / "remote_config.json"));

    // Next start, offline: the cached answer stands in.
    engine.reset();
    engine = std::make_unique<eng::Engine>();
    prefs.EraseAll();
    Start("/missing");
    services->remoteConfigUrl = "";
    engine->StepFrame(1.0 / 60);
    engine->StepFrame(1.0 / 60);
    EXPECT_TRUE(services->ischeckS3);
    EXPECT_FLOAT_EQ(AdmobController::TimeShowAdDefault(), 30);
}

TEST_F(RemoteSettingsTest, BadAnswersLeaveTheStoredSettingsAsTheyWere) {
    // A 10 MB chunked body: the cap is enforced while the body arrives.
    server.On("/huge", [](int fd, const std::atomic<bool>& stop) {
        TestHttpServer::Send(fd, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n");
        std::string chunk(64 * 1024, 'x');
        char size[32];
        std::snprintf(size, sizeof size, "%zx\r\n", chunk.size());
        for (int i = 0; i < 160 && !stop; ++i)
            if (!TestHttpServer::Send(fd, size + chunk + "\r\n")) return;
        TestHttpServer::Send(fd, "0\r\n\r\n");
    });
    server.On("/stall", [](int, const std::atomic<bool>& stop) {
        while (!stop) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    });
    server.On("/tofile", [](int fd, const std::atomic<bool>&) {
        TestHttpServer::Send(fd,
                             "HTTP/1.1 302 Found\r\nLocation: file:///etc/passwd\r\n"
                             "Content-Length: 0\r\nConnection: close\r\n\r\n");
    });
    server.Json("/malformed", Record(R"({"timeIntersitialDefault": 30,)"));
    server.Json("/notjson", "{ this is not json");
    server.Json("/zero", Record(R"({"timeIntersitialDefault": 0, "firstTime": 7})"));
    server.Json("/negative", Record(R"({"timeIntersitialDefault": -5})"));
    struct Case {
        const char* path;
        const char* logged;
        bool transferFails;
        bool applied;
        bool slow = false;  ///< the transfer runs for many frames
    };
    for (const Case& c : {Case{"/huge", "longer than 65536 bytes", true, false},
                          Case{"/stall", "Fetch failed", true, false, true},
                          Case{"/tofile", "Fetch failed", true, false},
                          Case{"/malformed", "parse error", false, false},
                          Case{"/notjson", "malformed JSON", true, false},
                          Case{"/zero", "timeIntersitialDefault ignored", false, true},
                          Case{"/negative", "timeIntersitialDefault ignored", false, true}}) {
        SCOPED_TRACE(c.path);
        lines.clear();
        engine.reset();
        engine = std::make_unique<eng::Engine>();
        std::filesystem::remove(cache / "remote_config.json");
        prefs.SetFloat("TimeShowAdDefault", 50);
        prefs.SetInt("OpenAdsOnAwake", 0);
        Start(c.path);
        engine->StepFrame(1.0 / 60);  // Start: the fetch begins
        int frames = FramesUntil([&] { return Fetched(); });
        engine->StepFrame(1.0 / 60);
        if (c.slow) {
            // The stalled transfer takes its whole 0.6 s timeout; the main thread stepped a
            // frame about every millisecond meanwhile (a frame held up would stop the count).
            EXPECT_GE(frames, 20) << "frames kept advancing while the transfer ran";
        }
        EXPECT_EQ(services->LastFetchStatus() == ServiceController::FetchStatus::Failure,
                  c.transferFails);
        EXPECT_TRUE(Logged(c.logged));
        EXPECT_EQ(services->ischeckS3, c.applied);
        EXPECT_FLOAT_EQ(AdmobController::TimeShowAdDefault(), 50) << "the last good value stays";
        EXPECT_EQ(AdmobController::OpenAdsOnAwake(), 0);
    }
    EXPECT_EQ(server.Requests("/etc/passwd"), 0);
}

TEST_F(RemoteSettingsTest, AnEmptyValueIsReadAgainWithAGrowingWait) {
    server.Json("/empty", Record(""));
    Start("/empty");
    engine->StepFrame(1.0 / 60);
    std::vector<double> fetchedAt;
    int seen = 0;
    // Each "Load Again" waits twice as long: 3, 6, 12, 24 s of real time, then 48 and 96.
    // The clock advances only until the game starts a fetch; while the answer travels it
    // stands still, so a slow machine cannot stretch the measured waits.
    using Status = ServiceController::FetchStatus;
    while (fetchedAt.size() < 5) {
        FramesUntil([&] { return services->LastFetchStatus() == Status::Pending; }, 0.05);
        fetchedAt.push_back(engine->time.unscaledTime);
        FramesUntil([&] { return server.Requests("/empty") > seen && Fetched(); }, 0.0);
        seen = server.Requests("/empty");
        engine->StepFrame(1.0 / 60);
    }
    EXPECT_TRUE(Logged("Load Again"));
    const double waits[] = {3, 6, 12, 24};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(fetchedAt[i + 1] - fetchedAt[i], waits[i], 0.5) << i;
    EXPECT_FLOAT_EQ(services->LoadAgainDelay(), 96);
    EXPECT_FALSE(services->ischeckS3);
}

TEST(FileDataTest, KeepsOnlyPresentValidValues) {
    eng::log::SetQuiet(true);
    FileData d;
    std::string err;
    ASSERT_TRUE(FileData::Parse(R"({"timeIntersitialDefault": 25, "firstTime": 1,
        "iconUrl": "file:///etc/passwd", "bannerUrl": "https://cdn.example/b.png",
        "videoUrl": "https://a.example/1.mp4, ftp://x/2.mp4 https://a.example/3.mp4",
        "menuShowIcon": "1", "LevelAllowADS": 3.5})",
                                d, err));
    EXPECT_EQ(d.timeIntersitialDefault, 25);
    EXPECT_EQ(d.firstTime, 1);
    EXPECT_FALSE(d.iconUrl) << "only http and https addresses";
    EXPECT_EQ(d.bannerUrl, "https://cdn.example/b.png");
    EXPECT_EQ(SplitAddresses(*d.videoUrl).size(), 2u);
    EXPECT_FALSE(d.menuShowIcon) << "a text is not a switch";
    EXPECT_FALSE(d.LevelAllowADS);
    EXPECT_FALSE(d.enableCrossPromotion);
    EXPECT_FALSE(FileData::Parse("[1, 2]", d, err));
    EXPECT_FALSE(FileData::Parse("", d, err));
    EXPECT_FALSE(err.empty());
    eng::log::SetQuiet(false);
}

}  // namespace
