#pragma once
// Registers the collision parts with a world: the Collider component class and the collision
// system (phase 2 of the frame). Call once per world, before loading a scene: colliders that
// wake in a world without the system stay inert.
namespace platform {

class Registry;
class World;

void RegisterPhysics(Registry& registry, World& world);

}  // namespace platform
