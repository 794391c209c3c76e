/*
 * Answers whether the device is online by scanning the system's interface list for one that is up,
 * isn't loopback and has an IPv4 or IPv6 address. A forced answer wins before the cache is looked
 * at, so it takes effect at once.
 */
#include "engine/platform/Network.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <chrono>

namespace eng::platform {
namespace {
std::optional<bool>& Override() {
    static std::optional<bool> value;
    return value;
}
}  // namespace

void SetNetworkReachableOverride(std::optional<bool> reachable) {
    Override() = reachable;
}

bool NetworkReachable() {
    if (Override()) return *Override();
    // Asked every frame: the system is asked again at most once a second.
    using Clock = std::chrono::steady_clock;
    static Clock::time_point askedAt;
    static bool answer = false;
    Clock::time_point now = Clock::now();
    // The zero time point means never asked. Without that test, a steady clock still under one
    // second would return the initial false unasked.
    if (askedAt != Clock::time_point{} && now - askedAt < std::chrono::seconds(1)) return answer;
    askedAt = now;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    for (ifaddrs* a = list; a && !up; a = a->ifa_next) {
        // Interfaces can be listed without an address, so the pointer is tested before its family
        // is read.
        if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK) || !(a->ifa_flags & IFF_UP)) continue;
        int family = a->ifa_addr->sa_family;
        // Link-layer entries carry an address too but don't count as a connection.
        up = family == AF_INET || family == AF_INET6;
    }
    freeifaddrs(list);
    answer = up;
    return up;
}

}  // namespace eng::platform
