/*
 * Picks the profile folder from the option, the environment or SDL, in that order, and makes sure
 * it exists. The first source that is set decides: if its folder can't be made the result is
 * empty, with no fall back to the next, so a profile never lands somewhere the user didn't name.
 */
#include "engine/platform/PrefPath.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

namespace eng::platform {
namespace {

std::string WithSlash(std::string dir) {
    // An empty name stays empty, as a slash alone would mean the root folder.
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

std::string MakeFolder(const std::string& dir, const char* source) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // An existing folder is no error for create_directories.
    if (ec || !std::filesystem::is_directory(dir, ec)) {
        log::Error(Str("prefs: cannot make the profile folder ", dir, " (from ", source,
                       "): ", ec ? ec.message() : "not a folder"));
        return "";
    }
    return WithSlash(dir);
}

}  // namespace

std::string PrefPath(const std::string& overrideDir) {
    if (!overrideDir.empty()) return MakeFolder(overrideDir, "--profile");
    const char* env = std::getenv(kProfileDirEnv);
    if (env && *env) return MakeFolder(env, kProfileDirEnv);
    // SDL makes the folder itself; it needs no SDL_Init.
    char* sdlPath = SDL_GetPrefPath("Wreckdoll", "wreckdoll");
    if (!sdlPath) {
        log::Error(Str("prefs: no per-user pref folder: ", SDL_GetError()));
        return "";
    }
    // Copied first, because SDL owns the buffer until SDL_free.
    std::string dir = sdlPath;
    SDL_free(sdlPath);
    return MakeFolder(dir, "the platform pref folder");
}

}  // namespace eng::platform
