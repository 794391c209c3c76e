// Where the player's profile lives: the folder from --profile, else WRECKDOLL_PROFILE_DIR, else
// the platform's per-user pref folder (SDL_GetPrefPath("Wreckdoll", "wreckdoll")).
#pragma once

#include <string>

namespace eng::platform {

/// The environment variable that moves the profile (tests, portable installs).
inline constexpr const char* kProfileDirEnv = "WRECKDOLL_PROFILE_DIR";

/// The profile folder, created with its parents if missing, always ending in '/'.
/// overrideDir (the app's --profile option) wins over the environment variable, which wins over
/// the platform folder. Empty, with an error logged, when no folder can be made.
std::string PrefPath(const std::string& overrideDir = "");

}  // namespace eng::platform
