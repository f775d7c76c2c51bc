#pragma once
namespace platform {
class Registry;
}

namespace game {

// The level's components: level controller, player controller, retry, pause control, the
// recycler and the obstacle generators.
void RegisterLevel(platform::Registry& registry);

}  // namespace game
