#pragma once
#include "platform/core/Registry.h"

namespace game {

// Registers every game component class by its name, so scenes and scripts can name them.
void RegisterGameComponents(platform::Registry& registry);

}  // namespace game
