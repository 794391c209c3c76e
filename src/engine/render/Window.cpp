#include "engine/render/Window.h"

#include <SDL2/SDL.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/render/DebugOverlay.h"
#include "engine/render/Input.h"
#include "engine/render/RasterBackend.h"
#include "engine/render/SdlBackend.h"
#include "engine/render/SpriteCache.h"

namespace eng {

// [SECTION] frame pacing

double FramePacer::Wait(double now) {
    if (period_ <= 0) return 0;
    if (deadline_ < 0) deadline_ = now;
    deadline_ += period_;
    // Far behind (a long frame, a breakpoint): start over instead of racing to catch up.
    if (deadline_ < now - period_) deadline_ = now;
    return std::max(0.0, deadline_ - now);
}

namespace {

// The name of the OpenGL implementation behind the current context ("llvmpipe (LLVM 15...)"),
// read without GL headers; empty when there is no GL context.
std::string GlRendererName() {
    using GetString = const unsigned char* (*)(unsigned int);
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!get || !SDL_GL_GetCurrentContext()) return {};
    const unsigned char* name = get(0x1F01);  // GL_RENDERER
    return name ? reinterpret_cast<const char*>(name) : "";
}

bool IsCpuGl(const std::string& name) {
    for (const char* cpu : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
        if (name.find(cpu) != std::string::npos) return true;
    return false;
}

// Without a DRM render node or an NVIDIA device any OpenGL is a CPU driver: skip probing it,
// which alone maps about 60 MB of driver and compiler and costs a GL context.
bool MayHaveGpu() {
#if !defined(__linux__) || defined(__ANDROID__)
    return true;
#endif
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::exists("/dev/nvidia0", ec)) return true;
    if (!fs::is_directory("/dev/dri", ec)) return false;
    for (const auto& e : fs::directory_iterator("/dev/dri", ec))
        if (e.path().filename().string().rfind("renderD", 0) == 0) return true;
    return false;
}

double Seconds() {
    return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
}

// On phones the system may stop the process right after these: handle them as they arrive,
// not at the next poll.
int SDLCALL BackgroundWatch(void*, SDL_Event* e) {
    if (e->type == SDL_APP_WILLENTERBACKGROUND) input::FeedAppPause(true);
    if (e->type == SDL_APP_DIDENTERFOREGROUND) input::FeedAppPause(false);
    return 1;
}

void FeedControllerButton(Uint8 button, bool down) {
    using B = input::PadButton;
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return input::FeedPadButton(B::A, down);
        case SDL_CONTROLLER_BUTTON_B:
            return input::FeedPadButton(B::B, down);
        case SDL_CONTROLLER_BUTTON_X:
            return input::FeedPadButton(B::X, down);
        case SDL_CONTROLLER_BUTTON_Y:
            return input::FeedPadButton(B::Y, down);
        case SDL_CONTROLLER_BUTTON_BACK:
            return input::FeedPadButton(B::Back, down);
        case SDL_CONTROLLER_BUTTON_START:
            return input::FeedPadButton(B::Start, down);
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return input::FeedPadButton(B::Up, down);
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return input::FeedPadButton(B::Down, down);
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return input::FeedPadButton(B::Left, down);
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return input::FeedPadButton(B::Right, down);
        default:
            return;
    }
}

void FeedControllerAxis(Uint8 axis, Sint16 raw) {
    float v = float(raw) / 32767.0f;
    if (axis == SDL_CONTROLLER_AXIS_LEFTX) input::FeedPadAxis(input::PadAxis::LeftX, v);
    if (axis == SDL_CONTROLLER_AXIS_LEFTY) input::FeedPadAxis(input::PadAxis::LeftY, v);
    if (axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
        input::FeedPadAxis(input::PadAxis::RightTrigger, v);
}

}  // namespace

// [SECTION] window

std::unique_ptr<Window> Window::Open(const WindowOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log::Error(Str("window: cannot start SDL video: ", SDL_GetError()));
        return nullptr;
    }
    // Controllers are a bonus: without the subsystem the game still plays by mouse and keys.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        log::Info(Str("window: no game controllers: ", SDL_GetError()));
    // Touches arrive as touches; the mouse events SDL synthesises from them are dropped below.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    std::unique_ptr<Window> w(new Window());
    w->options_ = options;
    w->pacer_ = FramePacer(options.targetFps);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->window_ =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(160, options.width), std::max(120, options.height), flags);
    if (!w->window_) {
        log::Error(Str("window: cannot open a window: ", SDL_GetError()));
        return nullptr;
    }
    SDL_SetWindowMinimumSize(w->window_, 480, 270);
    w->fullscreen_ = options.fullscreen;
    if (!options.forceSoftware && (options.allowSoftwareGl || MayHaveGpu())) {
        Uint32 rf = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        w->sdlRenderer_ = SDL_CreateRenderer(w->window_, -1, rf);
        if (!w->sdlRenderer_)
            log::Info(Str("window: no GPU renderer (", SDL_GetError(), "); drawing in software"));
        std::string gl = w->sdlRenderer_ ? GlRendererName() : "";
        if (w->sdlRenderer_ && !options.allowSoftwareGl && IsCpuGl(gl)) {
            log::Info(Str("window: OpenGL runs on the CPU (", gl, "); drawing in software"));
            SDL_DestroyRenderer(w->sdlRenderer_);
            w->sdlRenderer_ = nullptr;
        }
    }
    if (!w->sdlRenderer_) {
        // Drawing in software: present the window surface straight through X11/Wayland shared
        // memory. SDL's default pushes it through a GL texture, which on a CPU driver costs more
        // than drawing the frame.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    if (!w->CreateBackend()) return nullptr;
    SDL_AddEventWatch(BackgroundWatch, nullptr);
    SDL_RendererInfo info{};
    if (w->sdlRenderer_) SDL_GetRendererInfo(w->sdlRenderer_, &info);
    log::Info(Str("window ", w->pixelW_, "x", w->pixelH_, " pixels (", w->pointW_, "x", w->pointH_,
                  " points), renderer ", w->sdlRenderer_ ? info.name : "software raster"));
    return w;
}

Window::~Window() {
    SDL_DelEventWatch(BackgroundWatch, nullptr);
    renderer_.reset();
    backend_.reset();
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

uint32_t Window::WindowId() const {
    return window_ ? SDL_GetWindowID(window_) : 0;
}

void Window::UpdateSizes() {
    SDL_GetWindowSize(window_, &pointW_, &pointH_);
    if (sdlRenderer_) {
        SDL_GetRendererOutputSize(sdlRenderer_, &pixelW_, &pixelH_);
    } else if (SDL_Surface* s = SDL_GetWindowSurface(window_)) {
        pixelW_ = s->w;
        pixelH_ = s->h;
    }
    screen::SetSize(pixelW_, pixelH_);
}

bool Window::CreateBackend() {
    renderer_.reset();
    backend_.reset();
    if (sdlRenderer_) {
        backend_ = std::make_unique<SdlBackend>(sdlRenderer_, true);
    } else {
        SDL_Surface* s = SDL_GetWindowSurface(window_);
        if (!s) {
            log::Error(Str("window: no window surface: ", SDL_GetError()));
            return false;
        }
        auto raster = std::make_unique<RasterBackend>(s);
        raster->SetDeferred(true);  // presented after its frame ends
        backend_ = std::move(raster);
    }
    renderer_ = std::make_unique<Renderer>(*backend_);
    surfaceLost_ = false;
    UpdateSizes();
    return true;
}

Vec2 Window::ToPixels(float x, float y) const {
    float sx = pointW_ > 0 ? float(pixelW_) / float(pointW_) : 1.0f;
    float sy = pointH_ > 0 ? float(pixelH_) / float(pointH_) : 1.0f;
    return {x * sx, y * sy};
}

void Window::SetFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log::Error(Str("window: fullscreen switch failed: ", SDL_GetError()));
        return;
    }
    fullscreen_ = on;
    surfaceLost_ = !sdlRenderer_;
}

bool Window::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                quit_ = true;
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                        // Our rasteriser draws into the window surface, which a resize replaces.
                        if (!sdlRenderer_) surfaceLost_ = true;
                        UpdateSizes();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_MINIMIZED:
                        input::FeedAppPause(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_RESTORED:
                        input::FeedAppPause(false);
                        break;
                    default:
                        break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                    break;
                if (finger_ >= 0) break;  // a finger already drives the pointer
                mouseDown_ = e.type == SDL_MOUSEBUTTONDOWN;
                input::FeedPointer(
                    {mouseDown_ ? input::PointerPhase::Down : input::PointerPhase::Up,
                     ToPixels(float(e.button.x), float(e.button.y))});
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID || finger_ >= 0) break;
                input::FeedPointer(
                    {input::PointerPhase::Move, ToPixels(float(e.motion.x), float(e.motion.y))});
                break;
            case SDL_FINGERDOWN:
                if (finger_ >= 0 || mouseDown_) break;  // only the first finger counts
                finger_ = int64_t(e.tfinger.fingerId);
                input::FeedPointer({input::PointerPhase::Down,
                                    {e.tfinger.x * float(pixelW_), e.tfinger.y * float(pixelH_)}});
                break;
            case SDL_FINGERMOTION:
                if (int64_t(e.tfinger.fingerId) != finger_) break;
                input::FeedPointer({input::PointerPhase::Move,
                                    {e.tfinger.x * float(pixelW_), e.tfinger.y * float(pixelH_)}});
                break;
            case SDL_FINGERUP:
                if (int64_t(e.tfinger.fingerId) != finger_) break;
                finger_ = -1;
                input::FeedPointer({input::PointerPhase::Up,
                                    {e.tfinger.x * float(pixelW_), e.tfinger.y * float(pixelH_)}});
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                if (e.key.repeat) break;
                bool down = e.type == SDL_KEYDOWN;
                SDL_Keycode k = e.key.keysym.sym;
                if (down && k == SDLK_F11) SetFullscreen(!fullscreen_);
                if (down && k == SDLK_F1) debug::Toggle();
                input::FeedKey(SDL_GetKeyName(k), down);
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                // Opened for its events; SDL closes it when the device goes away.
                if (!SDL_GameControllerOpen(e.cdevice.which))
                    log::Info(Str("window: cannot open controller: ", SDL_GetError()));
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                FeedControllerButton(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            case SDL_CONTROLLERAXISMOTION:
                FeedControllerAxis(e.caxis.axis, e.caxis.value);
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                // Textures are gone with the device: rebuild the backend (caches refill on use).
                CreateBackend();
                break;
            default:
                break;
        }
    }
    if (surfaceLost_ && !sdlRenderer_) CreateBackend();
    return !quit_;
}

void Window::Install(Engine& engine) {
    Engine* e = &engine;
    engine.SetRender([this, e] { RenderFrame(e->Root()); });
}

void Window::RenderFrame(Node* root) {
    if (surfaceLost_ && !sdlRenderer_ && !CreateBackend()) return;
    renderer_->Render(root);
    if (!sdlRenderer_) SDL_UpdateWindowSurface(window_);
}

void Window::Pace() {
    double wait = pacer_.Wait(Seconds());
    if (wait <= 0) return;
    // A spin would hold the 60 % of a core a frame does not need; nanosleep wakes within a
    // tenth of a millisecond here, well inside the frame.
    std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

namespace {

// Sizes only: the preload pass before the window exists.
class RecordingBackend final : public RenderBackend {
  public:
    RecordingBackend(int w, int h) : w_(w), h_(h) {}
    int Width() const override { return w_; }
    int Height() const override { return h_; }
    void Clear(Color) override {}
    void SetClip(const RectI*) override {}
    void DrawTriangles(TextureId, const Vertex*, int, const int*, int) override {}

  protected:
    bool Upload(SDL_Surface*, uint32_t) override { return false; }
    void Release(uint32_t) override {}

  private:
    int w_, h_;
};

double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

}  // namespace

int RunWindow(Engine& engine, const WindowOptions& options) {
#ifdef __GLIBC__
    // Rasterised pictures run to tens of megabytes: with glibc's sliding threshold a freed one
    // raises it and the next ones stay in the heap after they are freed, so the window's
    // resident memory only grows. A fixed threshold hands them back to the system.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
    // The window's frames never wait on rasterising: a pool makes the sprites, and the screen
    // that is open now has all of its own before the first frame. The pool starts on them at
    // the size asked for while the window opens; the window's own preload adds what differs.
    bool ownPool = sprites::Workers() == 0;
    if (ownPool) sprites::SetWorkers(sprites::DefaultWorkers());
    {
        RecordingBackend planned(std::max(160, options.width), std::max(120, options.height));
        Renderer(planned).Preload(engine.Root());
    }
    std::unique_ptr<Window> window = Window::Open(options);
    if (!window) {
        if (ownPool) sprites::SetWorkers(0);
        return 1;
    }
    window->Install(engine);
    window->GetRenderer().Preload(engine.Root());
    sprites::WaitAll();
    sprites::Stats st = sprites::GetStats();
    log::Info(Str("sprites: ", st.rasterised, " rasterised, ", st.fromDisk, " from the cache, ",
                  st.bytesHeld / 1024, " KB"));
    FILE* frameLog = nullptr;
    if (!options.frameLog.empty() && !(frameLog = std::fopen(options.frameLog.c_str(), "w")))
        log::Error(Str("window: cannot write the frame log ", options.frameLog));
    double last = Seconds(), cpu = CpuMs();
    for (int frame = 0; window->PumpEvents(); ++frame) {
        if (options.beforeFrame && !options.beforeFrame(frame)) break;
        double start = Seconds();
        double dt = start - last;
        last = start;
        engine.StepFrame(dt);
        double work = (Seconds() - start) * 1000.0;
        debug::ReportFrameTime(work, dt * 1000.0);
        if (frameLog) {
            double now =
                std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
                    .count();
            double c = CpuMs();
            std::fprintf(frameLog, "%.6f %.3f %.3f\n", now, work, c - cpu);
            std::fflush(frameLog);
            cpu = c;
        }
        if (frame == 0) sprites::Flush();  // the first screen's pages, written by a worker
        window->Pace();
    }
    if (frameLog) std::fclose(frameLog);
    engine.SetRender({});
    sprites::Flush();
    if (ownPool)
        sprites::SetWorkers(0);
    else
        sprites::WaitAll();
    return 0;
}

}  // namespace eng
