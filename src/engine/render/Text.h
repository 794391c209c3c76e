// Text through SDL2_ttf: fonts opened once per pixel size, measuring, glyph checks, and white
// text surfaces for the backends. Also the SVG/PNG rasteriser the backends share.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/render/RenderBackend.h"

struct SDL_Surface;

namespace eng::text {

/// Size in pixels of `text` at `pixelSize`, wrapped at `wrapPixels` (0: only at "\n").
/// False when the font cannot be opened.
bool Measure(const Font& font, int pixelSize, std::string_view text, int wrapPixels, int& w,
             int& h);
/// Whether the font has a real glyph for this code point (not the missing-glyph box).
bool HasGlyph(const Font& font, uint32_t codepoint);

/// White text with straight alpha, ARGB8888; nullptr for empty text or a missing font. The
/// caller frees the surface.
SDL_Surface* RenderSurface(const TextRequest& request, bool outline);
/// The sprite rasterised to fit w x h (aspect kept), ARGB8888; nullptr on failure (logged once).
SDL_Surface* RasteriseSprite(const Sprite& sprite, int w, int h);
/// The same from the file's bytes already in memory; never logs (the reason goes to `error`),
/// so workers may call it.
SDL_Surface* RasteriseSpriteData(const Sprite& sprite, const std::string& data, int w, int h,
                                 std::string& error);
/// A soft-edged white disc, size x size, ARGB8888.
SDL_Surface* MakeDisc(int size);

/// Drops every open font (tests that count resources; fonts reopen on demand).
void CloseFonts();

}  // namespace eng::text
