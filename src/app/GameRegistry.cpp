#include "app/GameRegistry.h"

#include "frontend/RegisterFrontend.h"
#include "level/RegisterLevel.h"

namespace game {

void RegisterGameComponents(platform::Registry& registry) {
    RegisterLevel(registry);
    RegisterFrontend(registry);
}

}  // namespace game
