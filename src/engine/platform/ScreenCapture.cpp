/*
 * Turns pixels into PNG files from two sources: the game window, and downloaded bytes. Both build
 * an SDL surface, report its size and finish in SavePng, and each frees its surface whether or not
 * the save worked. Downloaded bytes pass the signature test, then the header size test, and only
 * then reach the decoder.
 */
#include "engine/platform/ScreenCapture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"

namespace eng::platform {
namespace {

SDL_Window* GameWindow() {
    // Without the video subsystem there can be no window to ask for.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return nullptr;
    if (SDL_Window* w = SDL_GetKeyboardFocus()) return w;
    // With no keyboard focus, say while another application is in front, the first existing window
    // among ids 1 to 63 is used.
    for (Uint32 id = 1; id < 64; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
    return nullptr;
}

/// Writes through a temporary name so a half-written file never replaces a good one.
bool SavePng(SDL_Surface* s, const std::string& path) {
    std::string tmp = path + ".part";
    if (IMG_SavePNG(s, tmp.c_str()) != 0) {
        log::Error(Str("cannot write ", path, ": ", IMG_GetError()));
        std::remove(tmp.c_str());
        return false;
    }
    std::error_code ec;
    // The temporary file sits in the same folder, so the rename stays on one file system and
    // replaces the old picture in one step.
    std::filesystem::rename(tmp, path, ec);
    if (ec) log::Error(Str("cannot write ", path, ": ", ec.message()));
    return !ec;
}

/// The picture's size from its header, read before any decoding, so a small file that claims
/// a huge picture is refused before memory is spent on it. False when no size is found.
bool HeaderSize(const std::string& b, bool png, long& w, long& h) {
    // Goes through unsigned char, since a plain char of 0x80 or more could turn negative and spoil
    // the shifts.
    auto u8 = [&](size_t i) { return long(static_cast<unsigned char>(b[i])); };
    if (png) {
        // Eight signature bytes and a four-byte length come before "IHDR" at 12; width and height
        // follow at 16 and 20, ending at byte 24.
        if (b.size() < 24 || b.compare(12, 4, "IHDR") != 0) return false;
        // Big-endian: bytes 00 00 04 00 give 1024.
        w = (u8(16) << 24) | (u8(17) << 16) | (u8(18) << 8) | u8(19);
        h = (u8(20) << 24) | (u8(21) << 16) | (u8(22) << 8) | u8(23);
        return true;
    }
    // JPEG: walk the segments to the first start-of-frame marker.
    size_t i = 2;
    // Starts behind the two-byte start marker; the bound keeps the furthest read, i + 8, inside
    // the data.
    while (i + 9 < b.size()) {
        if (u8(i) != 0xFF) return false;
        long marker = u8(i + 1);
        long len = (u8(i + 2) << 8) | u8(i + 3);
        // C4, C8 and CC lie in the start-of-frame range but aren't frame headers, so their bytes
        // hold no size.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
            marker != 0xCC) {
            // Marker, length and one precision byte come first, then height before width: 02 D0 is
            // a height of 720.
            h = (u8(i + 5) << 8) | u8(i + 6);
            w = (u8(i + 7) << 8) | u8(i + 8);
            return true;
        }
        // The length counts its own two bytes, so less than 2 is malformed. The step adds 2 for
        // the marker: a length of 16 moves i by 18.
        if (len < 2) return false;
        i += 2 + size_t(len);
    }
    return false;
}

}  // namespace

bool CaptureScreen(const std::string& pngPath, int* width, int* height) {
    SDL_Window* window = GameWindow();
    if (!window) {
        log::Error("screen capture: no game window");
        return false;
    }
    SDL_Surface* rgb = nullptr;
    // The renderer is tried first because SDL doesn't allow a window surface on a window that has
    // one.
    if (SDL_Renderer* r = SDL_GetRenderer(window)) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(r, &w, &h);
        rgb = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
        // The pitch is passed because rows may be padded beyond three bytes per pixel.
        if (rgb &&
            SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGB24, rgb->pixels, rgb->pitch) != 0) {
            SDL_FreeSurface(rgb);
            rgb = nullptr;
        }
    } else if (SDL_Surface* s = SDL_GetWindowSurface(window)) {
        rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0);
    }
    if (!rgb) {
        log::Error(Str("screen capture: ", SDL_GetError()));
        return false;
    }
    // Set before saving, so the caller gets the size even when the write fails.
    if (width) *width = rgb->w;
    if (height) *height = rgb->h;
    bool ok = SavePng(rgb, pngPath);
    SDL_FreeSurface(rgb);
    return ok;
}

bool DecodePictureToPng(const std::string& bytes, const std::string& pngPath, int maxSide,
                        int* width, int* height) {
    static const unsigned char kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    static const unsigned char kJpeg[] = {0xFF, 0xD8, 0xFF};
    // The length test comes first so memcmp can't read past short data.
    bool png = bytes.size() >= sizeof kPng && std::memcmp(bytes.data(), kPng, sizeof kPng) == 0;
    bool jpeg = bytes.size() >= sizeof kJpeg && std::memcmp(bytes.data(), kJpeg, sizeof kJpeg) == 0;
    if (!png && !jpeg) {
        log::Error("picture: neither PNG nor JPEG");
        return false;
    }
    long hw = 0, hh = 0;
    if (!HeaderSize(bytes, png, hw, hh) || hw <= 0 || hh <= 0 || hw > maxSide || hh > maxSide) {
        log::Error(
            Str("picture: refused, header size ", hw, " x ", hh, " (at most ", maxSide, ")"));
        return false;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    // The 1 makes SDL_image close the stream, on failure too.
    SDL_Surface* s = rw ? IMG_LoadTyped_RW(rw, 1, png ? "PNG" : "JPG") : nullptr;
    if (!s) {
        log::Error(Str("picture: cannot decode: ", IMG_GetError()));
        return false;
    }
    // Checked again on the decoded surface, since the header walk is separate from the decoder's
    // own reading.
    bool ok = s->w > 0 && s->h > 0 && s->w <= maxSide && s->h <= maxSide;
    if (!ok) log::Error(Str("picture: ", s->w, " x ", s->h, " is larger than ", maxSide));
    if (ok) {
        if (width) *width = s->w;
        if (height) *height = s->h;
        ok = SavePng(s, pngPath);
    }
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace eng::platform
