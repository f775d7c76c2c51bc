/*
 * Makes Collider known to the registry and hands the world ownership of a CollisionSystem created
 * by this call.
 */
#include "platform/physics/RegisterPhysics.h"

#include <memory>

#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/CollisionSystem.h"

namespace platform {

void RegisterPhysics(Registry& registry, World& world) {
    registry.Add<Collider>();
    world.AddSystem(std::make_unique<CollisionSystem>());
}

}  // namespace platform
