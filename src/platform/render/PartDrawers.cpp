/*
 * Stores drawers by exact name, overwriting in place on a repeat; counting replacements too makes
 * RenderList look its cached drawers up again.
 */
#include "platform/render/PartDrawers.h"

#include "platform/core/World.h"

namespace platform {

void PartDrawers::Add(std::string_view part, Draw draw, Find find) {
    ++changes_;
    const Drawer added{draw, find};
    for (auto& [name, d] : drawers_)
        if (name == part) {
            d = added;
            return;
        }
    drawers_.emplace_back(part, added);
}

PartDrawers& DrawersOf(World& world) {
    return world.SystemOf<PartDrawers>();
}

}  // namespace platform
