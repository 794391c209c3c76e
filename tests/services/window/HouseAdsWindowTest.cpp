// The house adverts in a real window (CI runs this under xvfb-run) over the game scene: the
// interstitial shows and closes only once its close button appears, a rewarded video watched to
// the end pays and one closed early does not, and sharing captures the window. Pictures of each
// go to build/screenshots/.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/MemoryPrefsStore.h"
#include "engine/data/Prefs.h"
#include "engine/platform/CachePath.h"
#include "engine/platform/Network.h"
#include "engine/platform/ScreenCapture.h"
#include "engine/platform/Share.h"
#include "engine/render/Camera.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"
#include "engine/ui/InputRouter.h"
#include "game/GameRuntime.h"
#include "services/AdmobController.h"
#include "services/BridgeController.h"
#include "services/HouseAdNetwork.h"
#include "services/HouseAdView.h"
#include "services/ServiceComponents.h"
#include "services/ServiceController.h"

namespace {

// Plays the house adverts and the share action through a real SDL window, with synthetic mouse
// events, and checks what the callbacks report. KeepVideo takes a reference to SDL's video
// subsystem before the first test and holds it across the tests. For each test the fixture opens a
// window, loads the game scene, adds the service root and steps frames until the adverts are
// loaded. The tests then ask BridgeController for an advert or a share, advance time in frames,
// click nodes and count the calls that come back.
class KeepVideo : public ::testing::Environment {
  public:
    void SetUp() override {
        // Without a display nothing is started here; the fixture's own check reports that.
        if (const char* d = std::getenv("DISPLAY"); d && *d) SDL_InitSubSystem(SDL_INIT_VIDEO);
    }
};
// Registered during static initialisation, before the tests run; googletest takes ownership of the
// object.
const auto* const g_keepVideo = ::testing::AddGlobalTestEnvironment(new KeepVideo);

}  // namespace

// LeakSanitizer looks this hook up by its C name, so it must stay outside the unnamed namespaces,
// which would give it internal linkage. The pattern ignores leaks whose stack passes through
// libdbus.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

namespace {

namespace fs = std::filesystem;

class HouseAdsWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        // A failed assertion here skips the test body but TearDown still runs, so TearDown has to
        // cope with an engine or window that was not created.
        ASSERT_TRUE(display && *display) << "needs an X server: run under xvfb-run";
        eng::log::SetQuiet(true);
        eng::prefs::SetCurrent(&prefs);
        RegisterAllComponents();
        eng::platform::SetNetworkReachableOverride(true);
        cache = fs::path(WRECKDOLL_BINARY_DIR) / "test-cache" / "window";
        fs::remove_all(cache);
        ServiceController::SetCacheFolder(eng::platform::CachePath(cache.string()));
        eng::input::ResetRouter();
        engine = std::make_unique<eng::Engine>();
        eng::WindowOptions opts;
        opts.title = "Wreckdoll house adverts test";
        opts.forceSoftware = true;
        window = eng::Window::Open(opts);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        window->Install(*engine);
        ASSERT_NE(eng::LoadScreen(*engine, "Game"), nullptr);
        root = CreateServiceRoot(*engine);
        admob = root->GetComponentInChildren<AdmobController>(true);
        Frames(30);  // initialised, the three adverts loaded
        ASSERT_TRUE(admob->Network()->IsLoaded(AdKind::Interstitial));
        ASSERT_TRUE(admob->Network()->IsLoaded(AdKind::Rewarded));
        // The cast relies on CreateServiceRoot having been called without a network of the test's
        // own, which gives the house one.
        view = static_cast<HouseAdNetwork*>(admob->Network())->View();
        ASSERT_NE(view, nullptr);
        fs::create_directories(fs::path(WRECKDOLL_BINARY_DIR) / "screenshots");
    }
    void TearDown() override {
        // The sharing test's spawner refers to that test's local variables, so it must not outlive
        // the test.
        eng::platform::SetSpawner({});
        eng::input::ResetRouter();
        // The render hook is cleared before the window goes, and the window goes before the engine
        // it was installed on.
        if (engine) engine->SetRender({});
        window.reset();
        engine.reset();
        eng::platform::SetNetworkReachableOverride(std::nullopt);
        ServiceController::SetCacheFolder("");
        eng::prefs::SetCurrent(nullptr);
        eng::log::SetQuiet(false);
    }
    // An assertion that fails in here returns from this helper only; the calling test carries on.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(window->PumpEvents());
            engine->StepFrame(1.0 / 60.0);
        }
    }
    // Rounds to the nearest frame: 5.2 s becomes 312 frames even if the product falls slightly
    // short of 312.
    void Seconds(double s) { Frames(int(s * 60 + 0.5)); }
    /// A click of the real mouse at an interface node, through SDL's event queue.
    void Click(eng::Node* node) {
        eng::Camera* ui = eng::Camera::InterfaceFor(5);
        ASSERT_NE(ui, nullptr);
        // Mouse events carry window coordinates, so the node's world position is projected through
        // the interface camera first.
        eng::Vec2 p = ui->WorldToScreenPoint(node->Position());
        for (Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            if (type == SDL_MOUSEMOTION) {
                e.motion.windowID = window->WindowId();
                e.motion.x = int(p.x), e.motion.y = int(p.y);
            } else {
                e.button.windowID = window->WindowId();
                e.button.button = SDL_BUTTON_LEFT;
                e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
                e.button.x = int(p.x), e.button.y = int(p.y);
            }
            SDL_PushEvent(&e);
            // Two frames after each event keep move, press and release apart, so the interface
            // sees them one after another. A whole click costs 6 frames, 0.1 s.
            Frames(2);
        }
    }
    void Picture(const char* name) {
        EXPECT_TRUE(eng::platform::CaptureScreen(
            (fs::path(WRECKDOLL_BINARY_DIR) / "screenshots" / name).string()));
    }

    eng::MemoryPrefsStore prefs;
    fs::path cache;
    // Declared before the window, so that plain member destruction would also release the window
    // first.
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<eng::Window> window;
    eng::Node* root = nullptr;
    AdmobController* admob = nullptr;
    HouseAdView* view = nullptr;
};

TEST_F(HouseAdsWindow, TheInterstitialShowsAndClosesOnlyOnceItsCloseButtonAppears) {
    admob->SetAdsData(std::nullopt, 1);  // the first interstitial may show at once
    int closed = 0;
    BridgeController::ShowIntersitialAd(true, [&] { ++closed; });
    Frames(3);
    ASSERT_TRUE(view->Showing());
    EXPECT_FALSE(view->CloseButtonShown());
    Picture("house_interstitial_wait.png");
    Click(view->_Interstitial->Find("Card"));
    EXPECT_EQ(closed, 0) << "taps on the card close nothing";
    // With the 3 frames above and the click's 6, this makes 129 frames, about 2.15 s, since the
    // advert was asked for.
    Seconds(2);
    ASSERT_TRUE(view->CloseButtonShown());
    Picture("house_interstitial.png");
    Click(view->_InterstitialClose.get());
    Frames(2);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(view->Showing());
}

TEST_F(HouseAdsWindow, ARewardedVideoWatchedToTheEndPaysAndOneClosedEarlyDoesNot) {
    int paid = 0, closed = 0;
    BridgeController::ShowRewardedAd([&] { ++paid; }, [&] { ++closed; });
    Seconds(2);
    Picture("house_rewarded_playing.png");
    // Closing after 2 s interrupts the video, so only the second callback may run.
    Click(view->_RewardedClose.get());
    Frames(2);
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(closed, 1);

    Seconds(0.5);  // the next video loads
    BridgeController::ShowRewardedAd([&] { ++paid; }, [&] { ++closed; });
    // Long enough for the video to finish; the reward still waits for the click below.
    Seconds(5.2);
    EXPECT_EQ(paid, 0) << "the reward is paid when the video closes";
    Picture("house_rewarded_done.png");
    Click(view->_RewardedClose.get());
    Frames(2);
    EXPECT_EQ(paid, 1);
    // Still 1 from the first video: a video watched to the end reports through the reward callback
    // alone.
    EXPECT_EQ(closed, 1);
    Picture("house_banner.png");  // back to the game with the banner at the top
}

TEST_F(HouseAdsWindow, SharingCapturesTheWindowIntoTheCacheFolder) {
    std::vector<std::string> argv;
    // Stands in for starting a program: the command line is recorded and success is returned, so
    // nothing is launched.
    eng::platform::SetSpawner([&](const std::vector<std::string>& a) {
        argv = a;
        return true;
    });
    int rewarded = 0;
    BridgeController::ShareGame([&] { ++rewarded; });
    // The reward comes within the ShareGame call itself, before another frame is stepped; the
    // picture is looked for only after two more.
    EXPECT_EQ(rewarded, 1);
    Frames(2);
    fs::path shared = cache / "shared img.png";
    ASSERT_TRUE(fs::exists(shared));
    SDL_Surface* s = IMG_Load(shared.c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, window->PixelWidth());
    EXPECT_EQ(s->h, window->PixelHeight());
    SDL_FreeSurface(s);
    // Stops the test on a wrong count, so the fixed indexes below stay in range. The picture is
    // the last of the seven, and its path stays one argument despite the space in the file name.
    ASSERT_EQ(argv.size(), 7u);
    EXPECT_EQ(argv.back(), shared.string());
    EXPECT_EQ(argv[2], ServiceController::BuildSetting("storeUrl"));
    EXPECT_EQ(argv[4], ServiceController::BuildSetting("gameTitle"));
}

}  // namespace
