#pragma once
// Whether the network can be reached, and how.
#include <cstdint>
#include <string_view>
#include <utility>

namespace platform {

enum class NetworkReachability : std::uint8_t {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork
};

template <class E>
struct EnumNames;
template <>
struct EnumNames<NetworkReachability> {
    static constexpr const char* kType = "network";
    static constexpr std::pair<std::string_view, NetworkReachability> kNames[] = {
        {"none", NetworkReachability::NotReachable},
        {"carrier", NetworkReachability::ReachableViaCarrierDataNetwork},
        {"lan", NetworkReachability::ReachableViaLocalAreaNetwork}};
};

// What the operating system says now: an interface other than loopback that is up and has an
// address counts as a local network. A desktop has no carrier network to report.
NetworkReachability SystemReachability();

}  // namespace platform
