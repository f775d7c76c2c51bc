/*
 * Adds the level's component classes to the given registry; the animation parser checks event
 * calls and part fields against the declarations such a registry holds.
 */
#include "level/RegisterLevel.h"

#include "level/Hint.h"
#include "level/LevelManager.h"
#include "level/PauseButton.h"
#include "level/PersonajeController.h"
#include "level/Reset.h"
#include "level/StayBar.h"
#include "platform/core/Registry.h"

namespace game {

void RegisterLevel(platform::Registry& registry) {
    registry.Add<LevelManager>();
    registry.Add<PersonajeController>();
    registry.Add<Reset>();
    registry.Add<PauseButton>();
    registry.Add<Hint>();
    registry.Add<StayBar>();
}

}  // namespace game
