#pragma once
// Whether the network can be reached, and how.
#include <cstdint>
#include <span>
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

// One of the machine's network interfaces, as the operating system lists it.
struct NetworkInterface {
    bool up = false;
    bool loopback = false;
    bool internetAddress = false;  // an IPv4 or IPv6 address (not only a link-layer one)
};

// An interface other than loopback that is up and has an internet address counts as a local
// network; loopback alone is no network. A desktop has no carrier network to report.
NetworkReachability ReachabilityOf(std::span<const NetworkInterface> interfaces);

// What the operating system says now (ReachabilityOf its interfaces on the desktop; in a
// browser, whether the page is online).
NetworkReachability SystemReachability();

}  // namespace platform
