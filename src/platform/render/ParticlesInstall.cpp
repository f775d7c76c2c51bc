/*
 * Adds the part and its parser, plus the system that Particles::Awake must find to have its
 * emitter simulated.
 */
#include "platform/render/ParticlesInstall.h"

#include "platform/core/World.h"
#include "platform/render/Particles.h"

namespace platform {

void InstallParticles(Registry& registry, World& world) {
    registry.Add<Particles>();
    world.content().AddKind<ParticleEffect>(ParseParticleEffect);
    world.AddSystem(std::make_unique<ParticleSystem>());
}

}  // namespace platform
