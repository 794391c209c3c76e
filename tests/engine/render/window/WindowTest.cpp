// The real window under an X server (CI runs this program under xvfb-run): it opens, draws and
// paces frames; SDL events pushed into its queue reach the game as one pointer, keys and the
// pause notification; a synthetic click on a message button calls its operation, and a tap on a
// widget over a world collider never reaches the collider.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugOverlay.h"
#include "engine/render/Input.h"
#include "engine/render/Window.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputRouter.h"
#include "engine/ui/MessageButton.h"
#include "engine/ui/UiModule.h"

using namespace eng;

namespace {

// SDL's video subsystem stays up for the whole program: its X11 and D-Bus libraries keep their
// one-time allocations reachable until exit, so the sanitizer build's leak check reports only
// ours. Each Window still starts and stops its own reference to the subsystem.
class KeepVideo : public ::testing::Environment {
  public:
    void SetUp() override {
        if (const char* d = std::getenv("DISPLAY"); d && *d) SDL_InitSubSystem(SDL_INIT_VIDEO);
    }
};
const auto* const g_keepVideo = ::testing::AddGlobalTestEnvironment(new KeepVideo);

}  // namespace

// libdbus keeps one buffer from SDL's screensaver set-up that it never frees; nothing else is
// excused from the leak check.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

namespace {

struct Launcher : Component {
    int launches = 0;
    void Launch() { ++launches; }
};

struct Collider : Component {
    std::vector<std::string> got;
    void OnPointerDown() override { got.push_back("down"); }
    void OnPointerUp() override { got.push_back("up"); }
    void OnPointerClick() override { got.push_back("click"); }
};

// Run twice: with the SDL renderer the system offers (OpenGL under Xvfb) and with our rasteriser
// drawing into the window surface (machines without a GPU renderer).
class WindowTest : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        ASSERT_TRUE(display && *display)
            << "the window tests need an X server: run them under xvfb-run (scripts/test and CI "
               "do), or select the others with ctest -LE window";
        RegisterUiComponents();
        Register<Launcher>("WindowTestLauncher").Method("Launch", &Launcher::Launch);
        input::ResetRouter();
        WindowOptions opts;
        opts.title = "Wreckdoll window test";
        opts.forceSoftware = GetParam();
        opts.allowSoftwareGl = true;  // under Xvfb the SDL renderer is CPU OpenGL: test it anyway
        window = Window::Open(opts);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        window->Install(engine);

        Node* cam = engine.CreateNode("UICamera");
        cam->SetLocalPosition({0, 0, -10});
        auto* c = cam->AddComponent<Camera>();
        c->referenceResolution = {1920, 1080};
        c->cullingMask = LayerMask::Of({5});
        c->depth = 1;
        c->clearFlags = Camera::ClearFlags::Nothing;
        Node* world = engine.CreateNode("MainCamera");
        world->SetLocalPosition({0, 0, -10});
        auto* w = world->AddComponent<Camera>();
        w->cullingMask.bits = ~(1u << 5);
        w->main = true;

        Node* ui = engine.CreateNode("UI");
        ui->SetLayer(5);
        Node* target = engine.CreateNode("GamePlay");
        launcher = target->AddComponent<Launcher>();
        Node* b = engine.CreateNode("LaunchButton", ui);
        b->AddComponent<Image>()->size = {400, 200};
        auto* mb = b->AddComponent<MessageButton>();
        mb->target = target;
        mb->functionName = "Launch";

        Node* colliderNode = engine.CreateNode("Prop");
        collider = colliderNode->AddComponent<Collider>();
        input::SetWorldPicker([colliderNode](Vec2) { return colliderNode; });
        Frames(2);
    }
    void TearDown() override {
        input::SetWorldPicker({});
        input::ResetRouter();
        engine.SetRender({});
        window.reset();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(window->PumpEvents());
            engine.StepFrame(1.0 / 60.0);
        }
    }
    // Window points of an interface point (the button sits at the origin).
    void ToPoints(Vec2 ui, int& x, int& y) {
        float scale = float(window->PixelHeight()) / 1080.0f;
        float px = window->PixelWidth() * 0.5f + ui.x * scale;
        float py = window->PixelHeight() * 0.5f - ui.y * scale;
        int pw = 0, ph = 0;
        SDL_GetWindowSize(SDL_GetWindowFromID(window->WindowId()), &pw, &ph);
        x = int(px * pw / window->PixelWidth());
        y = int(py * ph / window->PixelHeight());
    }
    void PushMouse(Vec2 ui, bool down, Uint32 which = 0) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = window->WindowId();
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        ToPoints(ui, e.button.x, e.button.y);
        SDL_PushEvent(&e);
    }
    void PushFinger(Vec2 ui, bool down, SDL_FingerID finger) {
        int x = 0, y = 0, pw = 0, ph = 0;
        ToPoints(ui, x, y);
        SDL_GetWindowSize(SDL_GetWindowFromID(window->WindowId()), &pw, &ph);
        SDL_Event e{};
        e.type = down ? SDL_FINGERDOWN : SDL_FINGERUP;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = finger;
        e.tfinger.x = float(x) / float(pw);
        e.tfinger.y = float(y) / float(ph);
        e.tfinger.windowID = window->WindowId();
        SDL_PushEvent(&e);
    }
    void PushKey(SDL_Keycode key, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = window->WindowId();
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        SDL_PushEvent(&e);
    }
    void PushWindowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = window->WindowId();
        e.window.event = what;
        SDL_PushEvent(&e);
    }

    Engine engine;
    std::unique_ptr<Window> window;
    Launcher* launcher = nullptr;
    Collider* collider = nullptr;
};

TEST_P(WindowTest, OpensDrawsAndPacesItsFrames) {
    EXPECT_GT(window->PixelWidth(), 0);
    EXPECT_GT(window->PixelHeight(), 0);
    // Paced frames, as RunWindow runs them. Their rate is measured by bench_render_bench
    // (BM_WindowFrameRate); here it is recorded, not asserted.
    Uint64 start = SDL_GetPerformanceCounter();
    for (int i = 0; i < 60; ++i) {
        ASSERT_TRUE(window->PumpEvents());
        engine.StepFrame(1.0 / 60.0);
        window->Pace();
    }
    double seconds =
        double(SDL_GetPerformanceCounter() - start) / double(SDL_GetPerformanceFrequency());
    RecordProperty("fps", std::to_string(int(60 / seconds + 0.5)));
    RecordProperty("renderer", window->UsesGpu() ? "sdl gpu" : "software raster");
    EXPECT_GT(window->GetRenderer().ItemsDrawn(), 0) << "the scene was drawn into the window";
}

TEST_P(WindowTest, SyntheticClickOnAMessageButtonCallsTheNamedOperation) {
    PushMouse({0, 0}, true);
    PushMouse({10, 5}, false);
    Frames(1);
    EXPECT_EQ(launcher->launches, 1);

    // Mouse events that SDL made from touches are dropped: the touch itself is the pointer.
    PushMouse({0, 0}, true, SDL_TOUCH_MOUSEID);
    PushMouse({0, 0}, false, SDL_TOUCH_MOUSEID);
    Frames(1);
    EXPECT_EQ(launcher->launches, 1);

    PushFinger({0, 0}, true, 7);
    PushFinger({0, 0}, false, 7);
    Frames(1);
    EXPECT_EQ(launcher->launches, 2) << "a touch is a tap";
}

TEST_P(WindowTest, OnlyTheFirstFingerDrivesThePointer) {
    PushFinger({0, 0}, true, 1);
    PushFinger({800, 400}, true, 2);   // a second finger elsewhere
    PushFinger({800, 400}, false, 2);  // lifts first: ignored
    PushFinger({0, 0}, false, 1);
    Frames(1);
    EXPECT_EQ(launcher->launches, 1);
    EXPECT_TRUE(collider->got.empty()) << "the second finger never reached the world";
}

TEST_P(WindowTest, ATapOnAWidgetOverAColliderDoesNotReachTheCollider) {
    PushMouse({0, 0}, true);
    PushMouse({0, 0}, false);
    Frames(1);
    EXPECT_EQ(launcher->launches, 1);
    EXPECT_TRUE(collider->got.empty());
    PushMouse({700, -400}, true);
    PushMouse({700, -400}, false);
    Frames(1);
    EXPECT_EQ(collider->got, (std::vector<std::string>{"down", "up", "click"}));
}

TEST_P(WindowTest, KeysAndThePauseNotificationReachTheGame) {
    std::vector<std::string> keys;
    auto keySub = input::Key().Subscribe(
        [&](const std::string& k, bool down) { keys.push_back(k + (down ? " down" : " up")); });
    std::vector<bool> pauses;
    auto pauseSub = input::AppPause().Subscribe([&](bool p) { pauses.push_back(p); });

    // The X server sends focus events of its own as the window maps: start from a known
    // focused state so that only the injected events below count.
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    Frames(2);
    pauses.clear();
    keys.clear();

    bool overlay = debug::Visible();
    PushKey(SDLK_SPACE, true);
    PushKey(SDLK_SPACE, false);
    PushKey(SDLK_ESCAPE, true);
    PushKey(SDLK_F1, true);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);  // still paused: sent once
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    Frames(1);
    EXPECT_EQ(keys, (std::vector<std::string>{"Space down", "Space up", "Escape down", "F1 down"}));
    EXPECT_NE(debug::Visible(), overlay) << "F1 toggles the debug overlay";
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    debug::SetVisible(overlay);
    input::Key().Unsubscribe(keySub);
    input::AppPause().Unsubscribe(pauseSub);
}

TEST_P(WindowTest, F11TogglesFullscreen) {
    EXPECT_FALSE(window->Fullscreen());
    PushKey(SDLK_F11, true);
    Frames(2);
    EXPECT_TRUE(window->Fullscreen());
    PushKey(SDLK_F11, true);
    Frames(2);
    EXPECT_FALSE(window->Fullscreen());
}

INSTANTIATE_TEST_SUITE_P(Renderers, WindowTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return i.param ? std::string("Software") : std::string("SdlRenderer");
                         });

}  // namespace
