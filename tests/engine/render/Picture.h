// Test helper: a PNG read back into memory, with colour checks by region.
#pragma once

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace testpic {

// Holds a picture as a flat array of ARGB words and answers colour questions about it. Load
// decodes a file, converts it to ARGB8888 and passes it to FromSurface, which copies the pixels so
// the surface can be freed afterwards.
struct Rgb {
    int r = 0, g = 0, b = 0;
};

// Skips the first character whatever it is, then reads hex digits: #F6F2E9 gives 246, 242, 233.
inline Rgb Hex(const char* h) {
    unsigned v = unsigned(std::strtoul(h + 1, nullptr, 16));
    return {int((v >> 16) & 255), int((v >> 8) & 255), int(v & 255)};
}

inline bool Near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

struct Picture {
    int w = 0, h = 0;
    std::vector<uint32_t> px;  // ARGB

    bool Load(const std::string& file) {
        SDL_Surface* s = IMG_Load(file.c_str());
        if (!s) return false;
        SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        if (!c) return false;
        FromSurface(c);
        SDL_FreeSurface(c);
        return true;
    }
    // Does no conversion, so the surface must already be 32-bit ARGB8888. Rows are found by pitch
    // because SDL may pad them beyond w * 4 bytes.
    void FromSurface(SDL_Surface* c) {
        w = c->w;
        h = c->h;
        px.resize(size_t(w) * size_t(h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                px[size_t(y) * size_t(w) + size_t(x)] = reinterpret_cast<const uint32_t*>(
                    static_cast<const uint8_t*>(c->pixels) + y * c->pitch)[x];
    }
    // x and y must lie inside the picture, as the index is not checked.
    Rgb At(int x, int y) const {
        uint32_t v = px[size_t(y) * size_t(w) + size_t(x)];
        return {int((v >> 16) & 255), int((v >> 8) & 255), int(v & 255)};
    }
    /// Pixels within `tolerance` of `c` in the box [x0, x1) x [y0, y1).
    int Count(int x0, int y0, int x1, int y1, Rgb c, int tolerance) const {
        // The box is cut to the picture, so it may reach past the edges.
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(w, x1); ++x)
                n += Near(At(x, y), c, tolerance);
        return n;
    }
};

}  // namespace testpic
