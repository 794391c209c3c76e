// Screens and pictures of them without a display: a screen is a scene template under
// assets/Scenes/, and RenderScreenshot draws the live scene off screen (a 32-bit surface, no X
// server) after a few warm-up frames on the engine's clock and writes it as a PNG.
#pragma once

#include <string>

#include "engine/core/Engine.h"

namespace eng {

/// Copies the screen template "Scenes/<name>" into the scene; nullptr (logged) when missing.
Node* LoadScreen(Engine& engine, const std::string& name);

/// Which software path draws the picture: our rasteriser (the default, fast) or SDL's own
/// software renderer through SDL_RenderGeometry (same picture, slower).
enum class SoftwarePath : uint8_t { Raster, SdlSoftware };

/// Steps `warmupFrames` frames of 1/60 s (at least one, so Start runs and a frame is drawn),
/// drawing each at w x h pixels, then saves the last one to `pngPath`. The engine's render hook
/// is cleared afterwards. False (logged) when the picture cannot be made or written.
bool RenderScreenshot(Engine& engine, const std::string& pngPath, int w, int h, int warmupFrames,
                      SoftwarePath path = SoftwarePath::Raster);

/// Writes `size` bytes to `path`, checking every write and the close; on failure `error` says
/// why and no partial file is left.
bool WriteFileChecked(const std::string& path, const void* data, size_t size, std::string& error);

}  // namespace eng
