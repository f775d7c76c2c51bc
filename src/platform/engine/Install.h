#pragma once
// Where the engine subsystems join a world. Each subsystem (physics, animation, audio, render
// and UI) exposes its own install function; InstallPlatform calls them all, in frame order.
#include <functional>

#include "platform/core/Registry.h"
#include "platform/core/World.h"

namespace platform {

struct EngineOptions;

// Registers every engine part class and content kind, and adds every subsystem to the world.
void InstallPlatform(Registry& registry, World& world, const EngineOptions& options);

// The number of touching collider pairs, as the installed collision system counts them; an
// empty function while no collision system is installed.
std::function<int()> ContactCounter(World& world);

}  // namespace platform
