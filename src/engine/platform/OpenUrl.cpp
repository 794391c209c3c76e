/*
 * Passes an address to the system's opener once IsFetchableUrl has accepted it. A replacement set
 * through SetUrlOpener takes the system's place after that check, never before it.
 */
#include "engine/platform/OpenUrl.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/platform/HttpFetch.h"

namespace eng::platform {
namespace {
UrlOpener& Opener() {
    static UrlOpener opener;
    return opener;
}
}  // namespace

void SetUrlOpener(UrlOpener opener) {
    Opener() = std::move(opener);
}

bool OpenUrl(const std::string& url) {
    std::string why;
    if (!IsFetchableUrl(url, &why)) {
        log::Error(Str("open url: refused \"", url, "\": ", why));
        return false;
    }
    if (Opener()) return Opener()(url);
    // Zero means the system took the request, not that the page loaded.
    if (SDL_OpenURL(url.c_str()) != 0) {
        log::Error(Str("open url: ", url, ": ", SDL_GetError()));
        return false;
    }
    return true;
}

}  // namespace eng::platform
