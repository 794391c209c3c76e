// Network reachability: whether the device has a connection other than loopback. Tests (and an
// "offline" switch) can force the answer.
#pragma once

#include <optional>

namespace eng::platform {

/// True when an interface other than loopback is up with an address.
bool NetworkReachable();

/// Forces NetworkReachable's answer; nullopt asks the system again.
void SetNetworkReachableOverride(std::optional<bool> reachable);

}  // namespace eng::platform
