/*
 * Turns a level number into a component class name and looks that class up on the holder.
 */
#include "field/LevelGenerator.h"

#include "platform/core/Object.h"

namespace game {

const char* GeneratorClass(int level) {
    switch (level) {
        case 1:
            return "MapManager";
        case 2:
            return "MapManager_2";
        case 3:
            return "MapManager_3";
        case 4:
            return "MapManager_4";
        default:
            return nullptr;
    }
}

platform::Component* LevelGenerator(const platform::ObjectHandle& holder, int level) {
    const char* cls = GeneratorClass(level);
    platform::Object* o = holder.get();
    // An unknown level or an empty handle gives nullptr, so GetByType is never called without a
    // name.
    return cls && o ? o->GetByType(cls) : nullptr;
}

}  // namespace game
