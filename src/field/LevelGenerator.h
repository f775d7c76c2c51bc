#pragma once
// The obstacle generator of a level, as the recycler and the player controller address it: by
// class name on the generator's scene object, through its declared fields and operations, so
// each level's generator plugs in without the level code depending on its class.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace game {

// "MapManager", "MapManager_2", "MapManager_3" or "MapManager_4"; nullptr for another level.
const char* GeneratorClass(int level);

// The generator component of that level on `holder`, or nullptr.
platform::Component* LevelGenerator(const platform::ObjectHandle& holder, int level);

}  // namespace game
