#pragma once
// Registers animation with a world: the Animator part, the "anims" content kind and the system
// that advances animators. Call once per world, before a scene loads. Controllers check their
// part fields and event operations against the registry when they load, so every part and game
// class must be registered by then.
namespace platform {

class Registry;
class World;

void InstallAnimation(Registry& registry, World& world);

}  // namespace platform
