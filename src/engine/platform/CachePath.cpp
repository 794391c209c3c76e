/*
 * Picks the cache folder from the argument or the environment, creates it with its parents and
 * returns it with a closing slash, or logs and returns an empty string.
 */
#include "engine/platform/CachePath.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

namespace eng::platform {

std::string CachePath(const std::string& overrideDir) {
    std::string dir = overrideDir;
    if (dir.empty()) {
        const char* env = std::getenv(kCacheDirEnv);
        const char* xdg = std::getenv("XDG_CACHE_HOME");
        const char* home = std::getenv("HOME");
        // A variable that is set but empty counts as unset, so the next choice is tried.
        if (env && *env)
            dir = env;
        else if (xdg && *xdg)
            dir = std::string(xdg) + "/wreckdoll";
        else if (home && *home)
            dir = std::string(home) + "/.cache/wreckdoll";
        else
            return log::Error("cache: no HOME and no cache folder set"), "";
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir, ec)) {
        log::Error(
            Str("cache: cannot make the folder ", dir, ": ", ec ? ec.message() : "not a folder"));
        return "";
    }
    // dir cannot be empty here, so back() is valid: each branch above fills it or returns.
    if (dir.back() != '/') dir += '/';
    return dir;
}

}  // namespace eng::platform
