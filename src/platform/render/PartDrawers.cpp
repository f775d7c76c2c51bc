#include "platform/render/PartDrawers.h"

#include <memory>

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
    if (auto* d = world.GetSystem<PartDrawers>()) return *d;
    auto owned = std::make_unique<PartDrawers>();
    PartDrawers& d = *owned;
    world.AddSystem(std::move(owned));
    return d;
}

}  // namespace platform
