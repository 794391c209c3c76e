/*
 * Measures and renders text with SDL_ttf, and turns sprite files into ARGB8888 surfaces with
 * SDL_image. Text calls go through Open, which starts SDL_ttf on demand and keeps one font per
 * size and outline width in a static table. Surfaces returned from here belong to the caller, who
 * frees them. RasteriseSpriteData returns its error as text, while RasteriseSprite reads the file
 * itself, logs a failure and does not try that file again.
 */
#include "engine/render/Text.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include "engine/core/Log.h"

namespace eng::text {

namespace {

// Size and outline are settings of an open TTF_Font, so each combination gets its own font instead
// of changing a shared one between calls.
struct FontKey {
    const Font* font;
    int px;
    int outline;
    bool operator<(const FontKey& o) const {
        return std::tie(font, px, outline) < std::tie(o.font, o.px, o.outline);
    }
};

// Open fonts, closed when the program ends (the leak checker runs after static teardown).
struct FontTable {
    std::map<FontKey, TTF_Font*> fonts;
    ~FontTable() {
        // Fonts are closed before TTF_Quit, which must come last. Failed opens are stored as null
        // and skipped.
        for (auto& [k, f] : fonts)
            if (f) TTF_CloseFont(f);
        fonts.clear();
        if (TTF_WasInit()) TTF_Quit();
    }
};

std::map<FontKey, TTF_Font*>& Fonts() {
    static FontTable table;
    return table.fonts;
}

bool EnsureTtf() {
    if (TTF_WasInit()) return true;
    if (TTF_Init() != 0) {
        static bool logged = false;
        if (!logged) log::Error(Str("text: TTF_Init failed: ", TTF_GetError()));
        logged = true;
        return false;
    }
    return true;
}

TTF_Font* Open(const Font& font, int px, int outline) {
    if (!EnsureTtf()) return nullptr;
    // Limited before the key is built, so sizes 0 and 1 share one font, as do 1024 and everything
    // above it.
    px = std::max(1, std::min(px, 1024));
    FontKey key{&font, px, outline};
    auto& fonts = Fonts();
    if (auto it = fonts.find(key); it != fonts.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(font.File().c_str(), px);
    if (!f) {
        log::Error(Str("text: cannot open font ", font.File(), ": ", TTF_GetError()));
    } else {
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
        if (outline > 0) TTF_SetFontOutline(f, outline);
    }
    fonts[key] = f;  // a failed open is remembered too, so it is logged once
    return f;
}

// Takes over the surface: it comes back unchanged when the format already fits, otherwise it is
// freed and replaced. Null means there was no surface or the conversion failed, and then nothing
// is left to free.
SDL_Surface* ToArgb(SDL_Surface* s) {
    if (!s) return nullptr;
    if (s->format->format == SDL_PIXELFORMAT_ARGB8888) return s;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    return c;
}

}  // namespace

bool Measure(const Font& font, int pixelSize, std::string_view text, int wrapPixels, int& w,
             int& h) {
    w = h = 0;
    TTF_Font* f = Open(font, pixelSize, 0);
    if (!f) return false;
    // Empty text has no width but keeps the height of a line, so an empty field does not collapse.
    if (text.empty()) {
        h = TTF_FontLineSkip(f);
        return true;
    }
    std::string s(text);
    // A single line without wrapping can be measured without rendering any pixels.
    if (wrapPixels <= 0 && s.find('\n') == std::string::npos)
        return TTF_SizeUTF8(f, s.c_str(), &w, &h) == 0;
    // Wrapped text: the renderer decides the breaks, so ask it.
    SDL_Surface* surf = TTF_RenderUTF8_Blended_Wrapped(f, s.c_str(), SDL_Color{255, 255, 255, 255},
                                                       Uint32(std::max(0, wrapPixels)));
    if (!surf) return false;
    w = surf->w;
    h = surf->h;
    SDL_FreeSurface(surf);
    return true;
}

bool HasGlyph(const Font& font, uint32_t codepoint) {
    // Which characters a font covers does not depend on the size, so one fixed size serves all
    // checks.
    TTF_Font* f = Open(font, 16, 0);
    return f && TTF_GlyphIsProvided32(f, codepoint) != 0;
}

SDL_Surface* RenderSurface(const TextRequest& r, bool outline) {
    if (!r.font || r.text.empty()) return nullptr;
    TTF_Font* f = Open(*r.font, r.pixelSize, outline ? r.outlinePixels : 0);
    if (!f) return nullptr;
    int align = r.align == TextAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                : r.align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                              : TTF_WRAPPED_ALIGN_LEFT;
    // The alignment is stored in the shared font, so it is set before each render; otherwise the
    // previous text's choice would remain.
    TTF_SetFontWrappedAlign(f, align);
    std::string s(r.text);
    SDL_Surface* surf = TTF_RenderUTF8_Blended_Wrapped(f, s.c_str(), SDL_Color{255, 255, 255, 255},
                                                       Uint32(std::max(0, r.wrapPixels)));
    if (!surf) {
        log::Error(Str("text: cannot render \"", s, "\": ", TTF_GetError()));
        return nullptr;
    }
    return ToArgb(surf);
}

SDL_Surface* RasteriseSpriteData(const Sprite& sprite, const std::string& data, int w, int h,
                                 std::string& error) {
    // The reader points into data without copying it, so data must stay unchanged until the reader
    // is closed below.
    SDL_RWops* rw = SDL_RWFromConstMem(data.data(), int(data.size()));
    SDL_Surface* s = nullptr;
    if (rw) {
        // Sprites are our own SVG files or PNGs (assets, downloads cached as PNG). Each is
        // decoded only as what it is named (IMG_Load_RW and even IMG_LoadTyped_RW sniff), so
        // a file sniffing as SVG or another format never reaches those decoders: the SVG
        // parser crashes on hostile input, the XCF reader asks for absurd allocations.
        s = sprite.IsSvg() ? IMG_LoadSizedSVG_RW(rw, w, h) : IMG_LoadPNG_RW(rw);
        SDL_RWclose(rw);
    }
    if (!s) {
        error = Str("sprite ", sprite.Path(), ": cannot rasterise ", sprite.File(), ": ",
                    IMG_GetError());
        return nullptr;
    }
    s = ToArgb(s);
    if (s && !sprite.IsSvg() && (s->w != w || s->h != h) && w > 0 && h > 0) {
        // PNG sprites are scaled to the bucket once, smoothly, so drawing is a plain copy.
        SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (scaled) {
            // Without this the blit would blend onto the empty surface and alter translucent
            // pixels; now colour and alpha are copied as they are. If the scaled surface cannot be
            // made, the picture is returned at its own size.
            SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
            SDL_BlitScaled(s, nullptr, scaled, nullptr);
            SDL_FreeSurface(s);
            s = scaled;
        }
    }
    if (!s) error = Str("sprite ", sprite.Path(), ": out of memory rasterising ", w, "x", h);
    return s;
}

SDL_Surface* RasteriseSprite(const Sprite& sprite, int w, int h) {
    static std::set<std::string> failed;
    if (failed.count(sprite.File())) return nullptr;
    std::ifstream in(sprite.File(), std::ios::binary);
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    // Reading to the end sets eof, which is normal here. A file that did not open has neither
    // state, leaves error empty and gets the cannot read message below.
    SDL_Surface* s = in || in.eof() ? RasteriseSpriteData(sprite, data, w, h, error) : nullptr;
    if (!s) {
        log::Error(error.empty() ? Str("sprite ", sprite.Path(), ": cannot read ", sprite.File())
                                 : error);
        failed.insert(sprite.File());
    }
    return s;
}

SDL_Surface* MakeDisc(int size) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    float r = size * 0.5f;
    for (int y = 0; y < size; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < size; ++x) {
            // Measured from pixel centres. For size 8, the pixel at x 0, y 3 is 3.54 from the
            // centre, so a is (4 - 3.54) / 1.5 = 0.31 and alpha 79; the corner, at 4.95, gets 0.
            float dx = x + 0.5f - r, dy = y + 0.5f - r;
            float d = std::sqrt(dx * dx + dy * dy);
            // A solid core with a one-and-a-half pixel soft rim.
            float a = std::clamp((r - d) / 1.5f, 0.0f, 1.0f);
            row[x] = (uint32_t(a * 255.0f + 0.5f) << 24) | 0x00FFFFFFu;
        }
    }
    return s;
}

// Also forgets failed opens, so those fonts are tried again on next use. SDL_ttf itself stays
// initialised.
void CloseFonts() {
    for (auto& [k, f] : Fonts())
        if (f) TTF_CloseFont(f);
    Fonts().clear();
}

}  // namespace eng::text
