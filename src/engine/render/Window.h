// The game window on SDL2: resizable, high-DPI aware, fullscreen toggle (F11), 60 frames per
// second (vsync, with a frame pacer where vsync does nothing), mouse and touch as one pointer,
// key events by name (F1 toggles the debug overlay), and the application-pause notification.
// The app's main() calls RunWindow; tests drive a Window frame by frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"

struct SDL_Window;
struct SDL_Renderer;

namespace eng {

struct WindowOptions {
    std::string title = "Wreckdoll";
    int width = 1280;  ///< window points (the pixel size is larger on high-DPI screens)
    int height = 720;  ///< window points
    bool fullscreen = false;
    bool vsync = true;
    /// Frame rate the pacer holds when vsync is missing or faster (0: no pacing).
    int targetFps = 60;
    /// Draw with our rasteriser even when a GPU renderer is available.
    bool forceSoftware = false;
    /// Keep an OpenGL renderer that runs on the CPU (llvmpipe, as under Xvfb). By default such
    /// a renderer is dropped for our rasteriser, which is several times faster there.
    bool allowSoftwareGl = false;
    /// When set, RunWindow appends one line per frame: the steady clock in seconds when the
    /// frame was presented, the frame's work in ms (update, draw, present) and the process's CPU
    /// time in ms since the previous line (all threads, pacing included).
    std::string frameLog;
    /// Called before each frame with its number (from 0); false ends the loop (benchmarks).
    std::function<bool(int)> beforeFrame;
};

/// Holds a steady frame rate when vsync does not: each frame has a deadline one period after
/// the previous one; a frame that falls more than a period behind starts a new schedule.
class FramePacer {
  public:
    explicit FramePacer(double fps) : period_(fps > 0 ? 1.0 / fps : 0) {}
    /// Seconds to wait after a frame that finished at `now` (seconds, any monotonic clock).
    double Wait(double now);

  private:
    double period_;
    double deadline_ = -1;
};

class Window {
  public:
    /// Opens the window and its renderer; nullptr (logged) when there is no display.
    static std::unique_ptr<Window> Open(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Handles pending events; false once the user closed the window (or RequestQuit ran).
    bool PumpEvents();
    /// Makes the window's renderer the engine's render hook.
    void Install(Engine& engine);
    /// Draws the scene and presents it (the render hook calls this).
    void RenderFrame(Node* root);
    /// Sleeps what the pacer asks for after a presented frame.
    void Pace();

    void SetFullscreen(bool on);
    bool Fullscreen() const { return fullscreen_; }
    void RequestQuit() { quit_ = true; }
    int PixelWidth() const { return pixelW_; }
    int PixelHeight() const { return pixelH_; }
    /// True when drawing goes through an SDL GPU renderer, false for our rasteriser.
    bool UsesGpu() const { return sdlRenderer_ != nullptr; }
    uint32_t WindowId() const;
    RenderBackend& Backend() const { return *backend_; }
    Renderer& GetRenderer() const { return *renderer_; }

  private:
    Window() = default;
    bool CreateBackend();
    void UpdateSizes();
    Vec2 ToPixels(float x, float y) const;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<RenderBackend> backend_;
    std::unique_ptr<Renderer> renderer_;
    FramePacer pacer_{60};
    WindowOptions options_;
    int pixelW_ = 0, pixelH_ = 0, pointW_ = 0, pointH_ = 0;
    int64_t finger_ = -1;  ///< the finger that drives the pointer, -1 when none
    bool mouseDown_ = false;
    bool fullscreen_ = false;
    bool quit_ = false;
    bool surfaceLost_ = false;
};

/// Opens a window and runs the engine in it until the user quits: events, StepFrame with the
/// measured frame time (the render hook draws and presents), pacing. Returns 0 on a normal
/// quit, 1 when no window could be opened.
int RunWindow(Engine& engine, const WindowOptions& options);

}  // namespace eng
