// Downloaded pictures: what a download goes through before it is shown. The bytes are checked
// and decoded to a cached PNG (PNG or JPEG only, size-limited), and the cached file is
// rasterised by the render layer's picture path; the raw bytes are rasterised too, as a cached
// file damaged on disk would be. The first two input bytes pick the drawing size.
#include <SDL2/SDL.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "FuzzCommon.h"
#include "engine/platform/ScreenCapture.h"
#include "engine/render/Assets.h"
#include "engine/render/Text.h"

namespace {

void Rasterise(const std::string& file, int w, int h) {
    eng::Sprite sprite("Fuzz/Picture", file, false, {float(w), float(h)});
    if (SDL_Surface* s = eng::text::RasteriseSprite(sprite, w, h)) SDL_FreeSurface(s);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    if (size < 2) return 0;
    int w = 1 + data[0] % 128, h = 1 + data[1] % 128;
    std::string bytes = fuzz::Text(data + 2, size - 2);
    // A fresh name each time: the rasteriser remembers files that failed once.
    static unsigned long n = 0;
    std::string stem =
        "/tmp/wreckdoll-fuzz-" + std::to_string(getpid()) + "-" + std::to_string(n++);
    std::string cached = stem + "-cached.png", raw = stem + "-raw.png";
    if (eng::platform::DecodePictureToPng(bytes, cached, 256)) Rasterise(cached, w, h);
    std::ofstream(raw, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    Rasterise(raw, w, h);
    std::remove(cached.c_str());
    std::remove(raw.c_str());
    return 0;
}
