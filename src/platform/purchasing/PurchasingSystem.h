#pragma once
// The purchase service and the network's reachability, joined to a world. The system owns the
// service and hands it its notices' turn at the start of every frame, before input is routed:
// between two frames, on the main thread.
#include <functional>
#include <memory>
#include <optional>

#include "platform/core/System.h"
#include "platform/purchasing/PurchaseService.h"
#include "platform/purchasing/Reachability.h"

namespace platform {

class Registry;
class World;
class SandboxStore;

struct PurchasingOptions {
    // The operating system's own view of the network (the desktop game), or a local network
    // that only a script changes (tests, script mode, screenshots).
    bool systemNetwork = false;
    // No network at all, whatever the system says (--offline).
    bool offline = false;
    // The sandbox asks the player in its dialogue before it answers a purchase (the desktop
    // game); otherwise a purchase completes one frame later, silently.
    bool askInDialogue = false;
    // The platform has no store (the web build, unless its page asks for the sandbox): the
    // service is NoStore instead of the sandbox.
    bool noStore = false;
};

class PurchasingSystem : public System {
public:
    explicit PurchasingSystem(std::function<NetworkReachability()> probe)
        : probe_(std::move(probe)) {}

    void SetService(std::unique_ptr<PurchaseService> service) { service_ = std::move(service); }
    PurchaseService& service() { return *service_; }

    // The override when one is set, else what the probe says now.
    NetworkReachability Reachability() const { return override_ ? *override_ : probe_(); }
    void OverrideReachability(std::optional<NetworkReachability> r) { override_ = r; }

    // Phase 1 of the frame, first of all systems: the notices that arrived since last frame.
    void Input(World&) override {
        if (service_) service_->DeliverNotices();
    }

private:
    std::function<NetworkReachability()> probe_;
    std::optional<NetworkReachability> override_;
    std::unique_ptr<PurchaseService> service_;
};

// The world's purchasing system; null when none is installed.
PurchasingSystem* FindPurchasing(const World& world);
// The service when it is the sandbox (scripts and tests tell it how to answer); else null.
SandboxStore* FindSandbox(const World& world);

// Registers the sandbox's dialogue part and listing content kind, and adds the system with the
// sandbox store (or NoStore) behind it. Install it before the systems that route input, so notices
// come first in the frame.
void InstallPurchasing(Registry& registry, World& world, const PurchasingOptions& options);

}  // namespace platform
