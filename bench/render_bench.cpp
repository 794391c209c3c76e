// Frame render cost at 1280 x 720 on the software path: 300 sprites (a third rotated, a quarter
// tinted), 50 labels and 500 particles, drawn by our rasteriser and, for comparison, by SDL's
// own software renderer; one cached label draw; one uncached text render; and, when a display
// is there, the frame rate a paced window holds.
//
// The sprites are the sizes the game draws: 0.5 to 1.2 world units at the game's orthographic
// size of 5 (36 to 86 pixels); particles 0.1 to 0.25 units (7 to 18 pixels); labels 28 to 40
// interface units. Each run reports the median of 9 repetitions. parts=1, 2 and 4 draw only the
// sprites, only the labels or only the particles (the clear is in every figure).
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Input.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RasterBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SdlBackend.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Window.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiModule.h"
#include "game/GameRuntime.h"
#include "game/ShellScreens.h"

namespace {

using namespace eng;

constexpr int kW = 1280, kH = 720;

// The benchmark scene: cameras, 300 sprites, 50 labels, 500 particles.
// Which parts of the scene to build: 1 sprites, 2 labels, 4 particles (7: the whole scene).
enum Parts { kSprites = 1, kLabels = 2, kParticles = 4, kAll = 7 };

void BuildScene(Engine& engine, int parts = kAll) {
    RegisterUiComponents();
    engine.random.Seed(42);
    Random& rng = engine.random;

    Node* main = engine.CreateNode("MainCamera");
    main->SetLocalPosition({0, 0, -10});
    auto* cam = main->AddComponent<Camera>();
    cam->orthographicSize = 5;
    cam->cullingMask.bits = ~(1u << 5);
    cam->backgroundColor = {0.56f, 0.83f, 1, 1};
    Node* uiCam = engine.CreateNode("UICamera");
    uiCam->SetLocalPosition({0, 0, -10});
    auto* ui = uiCam->AddComponent<Camera>();
    ui->referenceResolution = {1920, 1080};
    ui->cullingMask = LayerMask::Of({5});
    ui->depth = 1;
    ui->clearFlags = Camera::ClearFlags::Nothing;

    const char* sprites[] = {"sprites/demo/crate", "sprites/demo/saw", "sprites/demo/bomb",
                             "sprites/demo/coin"};
    for (int i = 0; i < (parts & kSprites ? 300 : 0); ++i) {
        Node* n = engine.CreateNode("sprite");
        n->SetLocalPosition({rng.Range(-8.5f, 8.5f), rng.Range(-4.5f, 4.5f), 0});
        if (i % 3 == 0) n->SetLocalRotation(Quat::FromZ(rng.Range(0.0f, 360.0f)));
        auto* s = n->AddComponent<SpriteRenderer>();
        s->sprite = Sprite::Load(sprites[i % 4]);
        float size = rng.Range(0.5f, 1.2f);
        s->size = {size, size};
        if (i % 4 == 0) s->color = {1, 0.85f, 0.85f, 1};
        s->sortingOrder = i % 5;
    }

    Node* uiRoot = engine.CreateNode("UI");
    uiRoot->SetLayer(5);
    const char* texts[] = {"Score: 12 345", "Moto 2",       "¡Hola, niño!", "Привет",
                           "x2 Coins",      "Best: 98 760", "Tap and hold"};
    for (int i = 0; i < (parts & kLabels ? 50 : 0); ++i) {
        Node* n = engine.CreateNode("label", uiRoot);
        n->SetLocalPosition({rng.Range(-860.0f, 860.0f), rng.Range(-500.0f, 500.0f), 0});
        auto* l = n->AddComponent<Label>();
        l->text = texts[i % 7];
        l->fontSize = float(28 + (i % 4) * 4);
        l->outlineWidth = i % 2 ? 3.0f : 0.0f;
    }

    Node* fx = engine.CreateNode("Particles");
    auto* p = fx->AddComponent<ParticleSystem>();
    p->playOnAwake = false;
    p->maxParticles = 500;
    p->startLifetime = {1000, 1000};
    p->startSpeed = {0, 0};
    p->startSize = {0.1f, 0.25f};
    p->startColor = {1, 0.84f, 0.3f, 1};
    p->shapeRadius = 5;
    engine.StepFrame(1.0 / 60.0);
    if (parts & kParticles) p->Emit(500);
}

struct Target {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<RenderBackend> backend;
    explicit Target(bool sdlSoftware) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
        if (sdlSoftware) {
            sdl = SDL_CreateSoftwareRenderer(surface);
            backend = std::make_unique<SdlBackend>(sdl, false);
        } else {
            backend = std::make_unique<RasterBackend>(surface);
        }
        screen::SetSize(kW, kH);
    }
    ~Target() {
        backend.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
};

void BM_FrameRender(benchmark::State& state, bool sdlSoftware) {
    Engine engine;
    BuildScene(engine, int(state.range(0)));
    Target target(sdlSoftware);
    Renderer renderer(*target.backend);
    renderer.Render(engine.Root());  // rasterise sprites and text once
    for (auto _ : state) renderer.Render(engine.Root());
    state.counters["items"] = double(renderer.LastDraws().items.size());
    state.counters["triangles"] = double(target.backend->Stats().triangles);
}

void BM_CachedTextDraw(benchmark::State& state) {
    Engine engine;
    RegisterUiComponents();
    Node* uiCam = engine.CreateNode("UICamera");
    auto* ui = uiCam->AddComponent<Camera>();
    ui->referenceResolution = {1920, 1080};
    ui->cullingMask = LayerMask::Of({5});
    Node* n = engine.CreateNode("score");
    n->SetLayer(5);
    auto* l = n->AddComponent<Label>();
    l->text = "Score: 12 345";
    l->fontSize = 40;
    l->outlineWidth = 3;
    Target target(false);
    Renderer renderer(*target.backend);
    renderer.Render(engine.Root());
    const DrawItem item = renderer.LastDraws().items.front();
    CameraView view = ui->View(kW, kH);
    std::vector<Vertex> verts;
    std::vector<int> idx;
    DrawContext ctx(*target.backend, view, verts, idx);
    for (auto _ : state) item.graphic->Draw(ctx, item);
    state.counters["textRenders"] = double(target.backend->Stats().textRenders);
}

void BM_UncachedTextRender(benchmark::State& state) {
    Engine engine;
    RegisterUiComponents();
    Target target(false);
    auto font = Font::Bold();
    int i = 0;
    std::string text;
    for (auto _ : state) {
        text = "Score: " + std::to_string(i++);
        TextRequest r;
        r.font = font.get();
        r.pixelSize = 27;
        r.text = text;
        benchmark::DoNotOptimize(target.backend->Text(r));
    }
}

void BM_WindowFrameRate(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("no display: run under xvfb-run to measure the window frame rate");
        return;
    }
    Engine engine;
    BuildScene(engine);
    WindowOptions opts;
    opts.forceSoftware = state.range(0) != 0;
    opts.allowSoftwareGl = true;  // measure the SDL renderer too, whatever runs it
    auto window = Window::Open(opts);
    if (!window) {
        state.SkipWithError("no window");
        return;
    }
    window->Install(engine);
    for (int i = 0; i < 10; ++i) {  // textures made, caches warm
        window->PumpEvents();
        engine.StepFrame(1.0 / 60.0);
        window->Pace();
    }
    int frames = 0;
    Uint64 start = SDL_GetPerformanceCounter();
    for (auto _ : state) {
        window->PumpEvents();
        engine.StepFrame(1.0 / 60.0);
        window->Pace();
        ++frames;
    }
    double seconds =
        double(SDL_GetPerformanceCounter() - start) / double(SDL_GetPerformanceFrequency());
    state.counters["fps"] = frames / seconds;
    engine.SetRender({});
}

BENCHMARK_CAPTURE(BM_FrameRender, raster, false)
    ->Name("FrameRender/Raster/300sprites_50labels_500particles")
    ->ArgName("parts")
    ->Arg(kAll)
    ->Arg(kSprites)
    ->Arg(kLabels)
    ->Arg(kParticles)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
// The same frame drawn the plain way (each draw at once, the plain span loops) into another
// target: how many pixels differ from `drawn` (none, or a fast path is wrong).
long PixelsOffPlain(Node* root, SDL_Surface* drawn) {
    SDL_Surface* plain = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    bool vector = RasterBackend::VectorSpans();
    RasterBackend::UseVectorSpans(false);
    {
        RasterBackend backend(plain);
        Renderer renderer(backend);
        for (int i = 0; i < 5; ++i) renderer.Render(root);
    }
    RasterBackend::UseVectorSpans(vector);
    long off = 0;
    for (int y = 0; y < kH; ++y) {
        auto* a = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(drawn->pixels) +
                                                    y * drawn->pitch);
        auto* b = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(plain->pixels) +
                                                    y * plain->pitch);
        for (int x = 0; x < kW; ++x) off += a[x] != b[x];
    }
    SDL_FreeSurface(plain);
    return off;
}

// The game's own frame: map 1 in set-up (arg 0) or 0.7 s into the doll's flight after a 0.7 s
// launch (arg 1), drawn again and again at 1280 x 720 by our rasteriser without stepping, so
// every repetition draws the same pixels; rowsHidden counts the rows left out because a later
// draw paints them over, pixelsOffPlain the pixels that differ from drawing the plain way.
void BM_RunFrameRender(benchmark::State& state) {
    RuntimeOptions ro;
    ro.memoryProfile = true;
    ro.logFile = false;
    ro.audio = AudioBackend::Null;
    GameRuntime rt(ro);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    {
        RasterBackend backend(surface);
        backend.SetDeferred(true);  // as the window and screenshots draw
        Renderer renderer(backend);
        screen::SetSize(kW, kH);
        renderer.Install(rt.engine());
        if (!StageShellScreen(rt.engine(), "Run")) {
            state.SkipWithError("no run screen");
        } else {
            if (state.range(0) == 1) {
                input::FeedKey("Space", true);
                for (int i = 0; i < 42; ++i) rt.engine().StepFrame(1.0 / 60.0);
                input::FeedKey("Space", false);
                for (int i = 0; i < 42; ++i) rt.engine().StepFrame(1.0 / 60.0);
            }
            Node* root = rt.engine().Root();
            for (int i = 0; i < 5; ++i) renderer.Render(root);  // every picture made
            for (auto _ : state) renderer.Render(root);
            state.counters["rowsHidden"] = double(backend.Stats().rowsHidden);
            state.counters["pixelsOffPlain"] = double(PixelsOffPlain(root, surface));
        }
        rt.engine().SetRender({});
    }
    SDL_FreeSurface(surface);
}

BENCHMARK(BM_RunFrameRender)
    ->Name("FrameRender/Map1")
    ->ArgName("flight")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(25)
    // On a shared machine the fastest repetition is the one least disturbed by the others.
    ->ComputeStatistics("min",
                        [](const std::vector<double>& v) {
                            return *std::min_element(v.begin(), v.end());
                        })
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_FrameRender, sdl_software, true)
    ->Name("FrameRender/SdlSoftware/300sprites_50labels_500particles")
    ->ArgName("parts")
    ->Arg(kAll)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_CachedTextDraw)
    ->Name("Text/CachedLabelDraw")
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_UncachedTextRender)
    ->Name("Text/UncachedRender")
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_WindowFrameRate)
    ->Name("Window/PacedFrames")
    ->ArgName("software")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(180)
    ->Unit(benchmark::kMillisecond);

}  // namespace
