#include "app/GameRegistry.h"

namespace game {

void RegisterGameComponents(platform::Registry& registry) {
    // game components are added here
    (void)registry;
}

}  // namespace game
