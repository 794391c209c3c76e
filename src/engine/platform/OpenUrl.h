// Opening an address in the system's browser or store app (SDL_OpenURL). Only http and https
// addresses are handed over, so a setting or a download can never make it run a local file.
#pragma once

#include <functional>
#include <string>

namespace eng::platform {

/// Opens the address; false (logged) when it is refused or the system cannot open it.
bool OpenUrl(const std::string& url);

/// Tests replace the system opener (the address has been checked by then); {} restores it.
using UrlOpener = std::function<bool(const std::string& url)>;
void SetUrlOpener(UrlOpener opener);

}  // namespace eng::platform
