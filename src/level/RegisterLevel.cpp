#include "level/RegisterLevel.h"

#include "field/MapManager.h"
#include "field/MapManager_2.h"
#include "field/MapManager_3.h"
#include "field/MapManager_4.h"
#include "field/ObstacleDestroyer.h"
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
    registry.Add<ObstacleDestroyer>();
    registry.Add<MapManager>();
    registry.Add<MapManager_2>();
    registry.Add<MapManager_3>();
    registry.Add<MapManager_4>();
}

}  // namespace game
