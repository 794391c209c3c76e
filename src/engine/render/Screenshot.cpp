/*
 * Opens screens by name and renders the live scene into a PNG without a window. RenderScreenshot
 * makes a surface, wraps it in the chosen software backend, installs a temporary Renderer and
 * steps the engine, so the frames run through the normal render hook. The finished surface is
 * encoded into memory by EncodePng and only then written by WriteFileChecked. Teardown runs in a
 * fixed order: hook, renderer, backend, SDL renderer, surface.
 */
#include "engine/render/Screenshot.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/RasterBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlBackend.h"
#include "engine/render/SpriteCache.h"

namespace eng {

namespace {

// An SDL stream that appends to a byte vector, so the PNG is made in memory and the file is
// written with every write and the close checked (SDL_image ignores a failing close, and a
// full disk shows only there).
Sint64 VectorSize(SDL_RWops* rw) {
    return Sint64(static_cast<std::vector<uint8_t>*>(rw->hidden.unknown.data1)->size());
}
// Data is only ever appended, so the current position and the end are both the vector's size.
// Other seeks return -1, SDL's failure value.
Sint64 VectorSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    // Only asked where it is: the encoder writes straight through.
    return (whence == RW_SEEK_CUR && offset == 0) || (whence == RW_SEEK_END && offset == 0)
               ? VectorSize(rw)
               : -1;
}
size_t VectorRead(SDL_RWops*, void*, size_t, size_t) {
    return 0;
}
// Returns the number of objects written, not bytes, as SDL expects: size 4 and n 10 append 40
// bytes and return 10.
size_t VectorWrite(SDL_RWops* rw, const void* data, size_t size, size_t n) {
    auto* bytes = static_cast<std::vector<uint8_t>*>(rw->hidden.unknown.data1);
    const auto* p = static_cast<const uint8_t*>(data);
    bytes->insert(bytes->end(), p, p + size * n);
    return n;
}
// Frees only the stream; the vector belongs to the caller of EncodePng.
int VectorClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

bool EncodePng(SDL_Surface* surface, std::vector<uint8_t>& out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return false;
    rw->size = VectorSize;
    rw->seek = VectorSeek;
    rw->read = VectorRead;
    rw->write = VectorWrite;
    rw->close = VectorClose;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &out;
    // The final 1 makes SDL_image close the stream, which frees it through VectorClose, so it must
    // not be freed here again.
    return IMG_SavePNG_RW(surface, rw, 1) == 0 && !out.empty();
}

}  // namespace

bool WriteFileChecked(const std::string& path, const void* data, size_t size, std::string& error) {
    errno = 0;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = std::strerror(errno);
        return false;
    }
    bool ok = std::fwrite(data, 1, size, f) == size;
    if (ok) ok = std::fflush(f) == 0;
    // Saved before fclose, which may overwrite errno and hide the first failure.
    int writeErrno = errno;
    // The file is closed in either case, but a close error is reported only if nothing failed
    // earlier.
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        writeErrno = errno;
    }
    if (ok) return true;
    // EIO stands in when the failing call left errno at zero, so the message never reads as
    // success.
    error = std::strerror(writeErrno ? writeErrno : EIO);
    // Leave no truncated file behind; never remove what is not a plain file (/dev/full).
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) std::remove(path.c_str());
    return false;
}

// The name becomes part of a resource path, so empty names, slashes and any ".." are refused; this
// also rules out a name such as "a..b".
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
    Node* screen = engine.Instantiate(original, nullptr);
    // Announced only once the copy is in the scene, so a preload that follows finds its nodes.
    sprites::ScreenOpened();
    return screen;
}

bool RenderScreenshot(Engine& engine, const std::string& pngPath, int w, int h, int warmupFrames,
                      SoftwarePath path) {
    // The upper bound keeps the 32-bit surface at 1 GiB or less: 16384 x 16384 x 4 bytes.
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
        auto raster = std::make_unique<RasterBackend>(surface);
        raster->SetDeferred(true);  // the picture is read after its frame ends
        backend = std::move(raster);
    }
    {
        // This scope ends the renderer before the backend it refers to is reset.
        Renderer renderer(*backend);
        // Set before the first step, so code that runs ahead of the first draw already sees the
        // picture's size.
        screen::SetSize(w, h);
        renderer.Install(engine);
        // Zero or negative counts still give one frame; 12 frames advance the clock by 0.2 s.
        int frames = warmupFrames < 1 ? 1 : warmupFrames;
        for (int i = 0; i < frames; ++i) engine.StepFrame(1.0 / 60.0);
        // The hook points at the local renderer, so it has to go before that is destroyed.
        engine.SetRender({});
    }
    // SdlBackend releases its textures in its destructor, so it must go while the SDL renderer
    // still exists. The surface outlives both, as its pixels are read next.
    backend.reset();
    if (sdl) SDL_DestroyRenderer(sdl);
    std::vector<uint8_t> png;
    std::string why;
    bool ok = EncodePng(surface, png);
    if (!ok)
        why = Str("cannot encode the picture: ", IMG_GetError());
    else
        ok = WriteFileChecked(pngPath, png.data(), png.size(), why);
    if (!ok)
        log::Error(Str("screenshot: cannot write ", pngPath, ": ", why));
    else
        log::Info(Str("screenshot ", pngPath, " (", w, "x", h, ")"));
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace eng
