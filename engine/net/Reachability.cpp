/*
 * Answers whether a network is within reach: a forced value wins, otherwise the last reading of
 * the interfaces, taken again once it is 500 ms old.
 */
#include "engine/net/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace Engine {

bool Reachability::IsReachable() {
    if (_forced) return *_forced;
    const auto now = std::chrono::steady_clock::now();
    // An empty _readAt, as at start or after Reset, forces a reading.
    if (!_readAt || now - *_readAt >= RefreshInterval) {
        _lastRead = InterfacesReachable();
        _readAt = now;
    }
    return _lastRead;
}

bool Reachability::InterfacesReachable() {
    ifaddrs* list = nullptr;
    // A list that cannot be read counts as offline.
    if (getifaddrs(&list) != 0) return false;
    bool reachable = false;
    for (ifaddrs* entry = list; entry && !reachable; entry = entry->ifa_next) {
        if (!entry->ifa_addr) continue;
        const int family = entry->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;
        const unsigned flags = entry->ifa_flags;
        reachable = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return reachable;
}

}  // namespace Engine
