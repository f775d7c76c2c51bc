#pragma once
// Registers particle effects with a world: the Particles part, the "particles" content kind and
// the system that simulates them. Call once per world, before a scene loads.
namespace platform {

class Registry;
class World;

void InstallParticles(Registry& registry, World& world);

}  // namespace platform
