/*
 * Connects animation to a world by adding its component, content loader and system.
 */
#include "platform/anim/Install.h"

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/core/World.h"

namespace platform {

void InstallAnimation(Registry& registry, World& world) {
    registry.Add<Animator>();
    // The loader keeps a reference to the registry, so the registry must live as long as
    // controllers may load.
    world.content().AddKind<AnimController>(
        [&registry](const Json& j, const std::string& file, const std::string& name) {
            return ParseAnimController(j, file, name, registry);
        });
    world.AddSystem(std::make_unique<AnimationSystem>());
}

}  // namespace platform
