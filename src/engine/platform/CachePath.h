// The application's cache folder: downloads, cached remote settings, analytics and shared
// pictures that may be thrown away. WRECKDOLL_CACHE_DIR, else $XDG_CACHE_HOME/wreckdoll, else
// ~/.cache/wreckdoll.
#pragma once

#include <string>

namespace eng::platform {

inline constexpr const char* kCacheDirEnv = "WRECKDOLL_CACHE_DIR";

/// The cache folder, created if missing, ending in '/'; empty (logged) when none can be made.
/// A non-empty `overrideDir` wins (tests, a profile folder given on the command line).
std::string CachePath(const std::string& overrideDir = "");

}  // namespace eng::platform
