#pragma once
// What the render pass walks each frame: the drawable parts of the scene, in scene order, each
// with how it draws, and the objects tagged as the main camera. Found by one walk over every
// object and component, made again only when the scene's make-up changes (World::Structure:
// an object joins, goes, is reparented or retagged, a component is added) or a drawer is
// added; a frame reads a compact array instead of every object, its component list and each
// component's part name. Whether a part draws this frame (its object active and not going,
// wherever it is parented now; the part enabled; what the part itself says) is still asked each
// frame.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/System.h"
#include "platform/render/PartDrawers.h"

namespace platform {

class Component;
class Object;
class World;

class RenderList : public System {
public:
    // How a listed part draws: as the render pass's own sprite or particles, or through the
    // drawer its layer gave.
    enum class Kind : std::uint8_t { Sprite, Particles, Drawer };
    struct Part {
        const Object* object;
        const Component* part;
        PartDrawers::Draw draw;  // for Kind::Drawer
        const void* found;       // what the drawer's Find gave
        Kind kind;
        friend bool operator==(const Part&, const Part&) = default;
    };

    // The list for the world as it is now: walked again first when it has changed.
    void Refresh(const World& world, const PartDrawers* drawers);
    std::span<const Part> parts() const { return parts_; }
    // The objects tagged "MainCamera", in scene order (the pass takes the first active one).
    std::span<const Object* const> cameras() const { return cameras_; }

private:
    void Rebuild(const World& world, const PartDrawers* drawers);

    std::vector<Part> parts_;
    std::vector<const Object*> cameras_;
    bool built_ = false;
    std::uint64_t structure_ = 0;  // World::Structure when built
    const PartDrawers* drawers_ = nullptr;
    std::uint64_t drawerChanges_ = 0;  // PartDrawers::Changes when built
};

// The world's render list, added on first use.
RenderList& RenderListOf(World& world);

}  // namespace platform
