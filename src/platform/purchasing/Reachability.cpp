/*
 * Looks for one interface that passes all three tests itself; an address on one that is down
 * counts for nothing, and an empty list gives NotReachable.
 */
#include "platform/purchasing/Reachability.h"

#include <algorithm>

namespace platform {

NetworkReachability ReachabilityOf(std::span<const NetworkInterface> interfaces) {
    const bool any = std::any_of(interfaces.begin(), interfaces.end(), [](const auto& i) {
        return i.up && !i.loopback && i.internetAddress;
    });
    return any ? NetworkReachability::ReachableViaLocalAreaNetwork
               : NetworkReachability::NotReachable;
}

}  // namespace platform
