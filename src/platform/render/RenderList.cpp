#include "platform/render/RenderList.h"

#include "platform/core/World.h"

namespace platform {

namespace {
// Room for a busy scene's parts, so a row spawned in play does not grow the list.
constexpr std::size_t kExpectedParts = 1024;
constexpr std::size_t kExpectedCameras = 8;
}  // namespace

void RenderList::Refresh(const World& world, const PartDrawers* drawers) {
    const std::uint64_t drawerChanges = drawers ? drawers->Changes() : 0;
    if (built_ && structure_ == world.Structure() && drawers_ == drawers &&
        drawerChanges_ == drawerChanges)
        return;
    Rebuild(world, drawers);
    built_ = true;
    structure_ = world.Structure();
    drawers_ = drawers;
    drawerChanges_ = drawerChanges;
}

// By each component's part name, once: a game component draws nothing itself, a part of the
// layers above only through a drawer its layer gave.
void RenderList::Rebuild(const World& world, const PartDrawers* drawers) {
    parts_.clear();
    cameras_.clear();
    parts_.reserve(kExpectedParts);
    cameras_.reserve(kExpectedCameras);
    for (const auto& obj : world.objects()) {
        if (obj->tag() == "MainCamera") cameras_.push_back(obj.get());
        for (const auto& c : obj->components()) {
            const std::string_view name = c->PartName();
            if (name.empty()) continue;
            Part p{obj.get(), c.get(), nullptr, nullptr, Kind::Drawer};
            if (Component::IsPart(name, "sprite")) {
                p.kind = Kind::Sprite;
            } else if (Component::IsPart(name, "particles")) {
                p.kind = Kind::Particles;
            } else {
                const PartDrawers::Drawer d = drawers ? drawers->Get(name) : PartDrawers::Drawer{};
                if (!d) continue;
                p.draw = d.draw;
                if (d.find) p.found = d.find(*obj, *c);
            }
            parts_.push_back(p);
        }
    }
}

RenderList& RenderListOf(World& world) {
    return world.SystemOf<RenderList>();
}

}  // namespace platform
