#pragma once
namespace platform {
class Registry;
}

namespace game {

// The level's components: level controller, player controller, retry, pause control, hints and
// the stay bar (the field's own register from field/RegisterField.h).
void RegisterLevel(platform::Registry& registry);

}  // namespace game
