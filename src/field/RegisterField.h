#pragma once
namespace platform {
class Registry;
}

namespace game {

// The field's components: the recycler and the obstacle generators of the four levels.
void RegisterField(platform::Registry& registry);

}  // namespace game
