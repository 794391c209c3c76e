// Downloaded pictures: the render layer's decoding path for pictures that are not our own SVG
// files (PNG and whatever SDL_image sniffs), rasterised at a size from the input's first bytes.
#include <SDL2/SDL.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "FuzzCommon.h"
#include "engine/render/Assets.h"
#include "engine/render/Text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    if (size < 2) return 0;
    int w = 1 + data[0] % 128, h = 1 + data[1] % 128;
    data += 2;
    size -= 2;
    const bool svg = false;  // downloads never take the SVG path
    // A fresh name each time: the rasteriser remembers files that failed once.
    static unsigned long n = 0;
    std::string file = "/tmp/wreckdoll-fuzz-" + std::to_string(getpid()) + "-" +
                       std::to_string(n++) + (svg ? ".svg" : ".png");
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    eng::Sprite sprite("Fuzz/Picture", file, svg, {float(w), float(h)});
    if (SDL_Surface* s = eng::text::RasteriseSprite(sprite, w, h)) SDL_FreeSurface(s);
    std::remove(file.c_str());
    return 0;
}
