// In a browser the page knows whether it is online; it cannot tell a carrier network from a
// local one, so online counts as a local network.
#include "platform/browser/PageJs.h"
#include "platform/purchasing/Reachability.h"

namespace platform {

NetworkReachability SystemReachability() {
    return ld_page_online() ? NetworkReachability::ReachableViaLocalAreaNetwork
                            : NetworkReachability::NotReachable;
}

}  // namespace platform
