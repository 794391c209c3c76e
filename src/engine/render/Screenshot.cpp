#include "engine/render/Screenshot.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/RasterBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlBackend.h"

namespace eng {

Node* LoadScreen(Engine& engine, const std::string& name) {
    if (name.empty() || name.find("..") != std::string::npos ||
        name.find('/') != std::string::npos) {
        log::Error(Str("screen name not allowed: ", name));
        return nullptr;
    }
    Node* original = resources::LoadTemplate("Scenes/" + name);
    if (!original) {
        log::Error(Str("no screen named ", name, " (assets/Scenes/", name, ".json)"));
        return nullptr;
    }
    return engine.Instantiate(original, nullptr);
}

bool RenderScreenshot(Engine& engine, const std::string& pngPath, int w, int h, int warmupFrames,
                      SoftwarePath path) {
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384) {
        log::Error(Str("screenshot: bad size ", w, "x", h));
        return false;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        log::Error(Str("screenshot: cannot make a ", w, "x", h, " surface: ", SDL_GetError()));
        return false;
    }
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<RenderBackend> backend;
    if (path == SoftwarePath::SdlSoftware) {
        sdl = SDL_CreateSoftwareRenderer(surface);
        if (!sdl) {
            log::Error(Str("screenshot: no software renderer: ", SDL_GetError()));
            SDL_FreeSurface(surface);
            return false;
        }
        backend = std::make_unique<SdlBackend>(sdl, false);
    } else {
        backend = std::make_unique<RasterBackend>(surface);
    }
    {
        Renderer renderer(*backend);
        screen::SetSize(w, h);
        renderer.Install(engine);
        int frames = warmupFrames < 1 ? 1 : warmupFrames;
        for (int i = 0; i < frames; ++i) engine.StepFrame(1.0 / 60.0);
        engine.SetRender({});
    }
    backend.reset();
    if (sdl) SDL_DestroyRenderer(sdl);
    bool ok = IMG_SavePNG(surface, pngPath.c_str()) == 0;
    if (!ok)
        log::Error(Str("screenshot: cannot write ", pngPath, ": ", IMG_GetError()));
    else
        log::Info(Str("screenshot ", pngPath, " (", w, "x", h, ")"));
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace eng
