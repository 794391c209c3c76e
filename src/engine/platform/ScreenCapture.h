// Pictures of the screen and of downloaded files, written as PNG. Downloaded pictures are
// decoded only as PNG or JPEG (checked by their signature first) and only up to a size limit.
#pragma once

#include <string>

namespace eng::platform {

/// Writes what the game window shows now (after its frame was presented) as an RGB PNG of the
/// window's pixel size. False (logged) when there is no window or the file cannot be written.
bool CaptureScreen(const std::string& pngPath, int* width = nullptr, int* height = nullptr);

/// Decodes a downloaded PNG or JPEG and writes it as PNG; false (logged, nothing written) for any
/// other data, a damaged picture or one wider or taller than `maxSide` pixels.
bool DecodePictureToPng(const std::string& bytes, const std::string& pngPath, int maxSide,
                        int* width = nullptr, int* height = nullptr);

}  // namespace eng::platform
