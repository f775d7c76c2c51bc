#include "platform/engine/Install.h"

#include "platform/engine/Engine.h"

namespace platform {

// ---------------------------------------------------------------------------------------------
// The one place subsystems are wired in. Add each subsystem's install call here as it lands,
// in frame order (input/UI, collision, animation, particles, audio, render), e.g.
//     InstallPhysics(registry, world);
// ---------------------------------------------------------------------------------------------
void InstallPlatform(Registry& registry, World& world, const EngineOptions& options) {
    (void)registry;
    (void)world;
    (void)options;
}

// When the collision system lands, return a function asking it, e.g.
//     auto* s = world.GetSystem<CollisionSystem>(); return [s] { return s->ContactCount(); };
std::function<int()> ContactCounter(World& world) {
    (void)world;
    return {};
}

}  // namespace platform
