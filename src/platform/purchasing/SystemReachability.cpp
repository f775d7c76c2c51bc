// The desktop's view of the network: its interfaces as getifaddrs lists them.
#include "platform/purchasing/Reachability.h"

#if __has_include(<ifaddrs.h>)
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#define LD_HAS_IFADDRS 1
#endif

#include <memory>
#include <vector>

namespace platform {

NetworkReachability SystemReachability() {
#ifdef LD_HAS_IFADDRS
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    const std::unique_ptr<ifaddrs, decltype(&freeifaddrs)> owned(list, &freeifaddrs);
    std::vector<NetworkInterface> interfaces;
    for (const ifaddrs* i = list; i; i = i->ifa_next) {
        const int family = i->ifa_addr ? i->ifa_addr->sa_family : AF_UNSPEC;
        interfaces.push_back({(i->ifa_flags & IFF_UP) != 0, (i->ifa_flags & IFF_LOOPBACK) != 0,
                              family == AF_INET || family == AF_INET6});
    }
    return ReachabilityOf(interfaces);
#else
    // A platform that cannot list its interfaces is online whenever it runs.
    return NetworkReachability::ReachableViaLocalAreaNetwork;
#endif
}

}  // namespace platform
