#pragma once
// Script mode's `dump`: the whole scene's state as text, for telling two builds apart frame by
// frame (tools/state-dump.sh).
#include <string>

namespace platform {
class World;
}

namespace app::script {

// The frame, clock and random source, then every object of the world in scene order (path,
// tag, active, placement) with each component's class, enabled state and every declared field
// (by name, so a class that only reorders its declaration dumps the same).
// Numbers are written exactly (nine significant digits, a float's round trip), so two dumps are
// the same text only when the states are the same. Reading it changes nothing, the random
// source included.
std::string DumpWorld(platform::World& world);

}  // namespace app::script
