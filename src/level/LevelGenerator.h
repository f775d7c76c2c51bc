#pragma once
// The obstacle generator of a level, as the recycler and the player controller address it: by
// class name on the generator's scene object, through its declared fields and operations, so
// each level's generator plugs in without the level code depending on its class. What they
// call on it is one contract, checked when a level scene is built; a call that fails all the
// same is written to the log, naming the caller, the class and the member.
// The contract lives with the level, below the field: the player controller (level/) and the
// recycler (field/) both include it, and the generators (field/) only declare its members.
#include <span>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace game {

// The members of the contract.
namespace generator {
inline constexpr std::string_view kActualSpeed = "ActualSpeed";    // float: the scroll speed
inline constexpr std::string_view kInitialSpeed = "InitialSpeed";  // float: its start value
inline constexpr std::string_view kBeginAgain = "BeginAgain";      // (): rebuild for a retry
inline constexpr std::string_view kRegenerarObstaculos = "RegenerarObstaculos";  // (): a batch
inline constexpr std::string_view kInitMovObstacle = "InitMovObstacle";  // (object), levels 3-4
inline constexpr std::string_view kHabilitado = "Habilitado";            // bool, level 4
inline constexpr std::string_view kInverterExist = "InverterExist";      // bool, level 4
}  // namespace generator

// "MapManager", "MapManager_2", "MapManager_3" or "MapManager_4"; nullptr for another level.
const char* GeneratorClass(int level);

// The generator component of that level on `holder`, or nullptr.
platform::Component* LevelGenerator(const platform::ObjectHandle& holder, int level);

// Empty when `holder` carries the generator of `level` and it declares every member the level
// calls on it; otherwise what is missing, naming the class and the member. Levels other than
// 1 to 4 have no generator and pass.
std::string CheckLevelGenerator(const platform::ObjectHandle& holder, int level);

// Calls by name on a generator from `caller`; a failure goes to the log in a line holding
// kGeneratorCallFailed.
inline constexpr std::string_view kGeneratorCallFailed =
    "a call by name to the level's generator failed";
void SetGeneratorField(platform::Component& caller, platform::Component& gen,
                       std::string_view field, const platform::Value& v);
bool GetGeneratorField(platform::Component& caller, platform::Component& gen,
                       std::string_view field, platform::Value& out);
void CallGenerator(platform::Component& caller, platform::Component& gen, std::string_view op,
                   std::span<const platform::Value> args = {});

}  // namespace game
