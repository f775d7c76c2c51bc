/*
 * Hands each field component type to the registry through its own Add call; a further component
 * type needs a line here as well.
 */
#include "field/RegisterField.h"

#include "field/MapManager.h"
#include "field/MapManager_2.h"
#include "field/MapManager_3.h"
#include "field/MapManager_4.h"
#include "field/ObstacleDestroyer.h"
#include "platform/core/Registry.h"

namespace game {

void RegisterField(platform::Registry& registry) {
    registry.Add<ObstacleDestroyer>();
    registry.Add<MapManager>();
    registry.Add<MapManager_2>();
    registry.Add<MapManager_3>();
    registry.Add<MapManager_4>();
}

}  // namespace game
