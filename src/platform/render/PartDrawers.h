#pragma once
// How the parts of the layers above the renderer draw. The render pass draws its own parts (sprites
// and particles) and knows no other part type: a layer above (the on-screen controls, platform/ui)
// gives it one function per part name, and the pass calls it for each enabled part of that name on
// an active object, in scene order, where it would have drawn the part itself. So the controls keep
// their drawing beside their own code, and the renderer needs nothing from above it.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/System.h"

namespace platform {

class DrawList;
class Object;
class World;

class PartDrawers : public System {
public:
    // What a drawer looks up for a part once, when the render pass lists the part (the canvas a
    // control sits on), rather than every frame; looked up again whenever the scene's make-up
    // changes (World::Structure).
    using Find = const void* (*)(const Object& o, const Component& c);
    // Adds to `list` what the part `c` on `o` shows this frame; `found` is what the drawer's
    // Find gave for it (null without one).
    using Draw = void (*)(DrawList& list, const Object& o, const Component& c, const void* found);
    struct Drawer {
        Draw draw = nullptr;
        Find find = nullptr;
        explicit operator bool() const { return draw != nullptr; }
    };

    // The drawer of the parts named `part` (their `Component::PartName`); a second call for the
    // same name replaces the first.
    void Add(std::string_view part, Draw draw, Find find = nullptr);
    // How many times Add was called: a list that keeps the drawers it found finds them again.
    std::uint64_t Changes() const { return changes_; }
    // Empty when no drawer has that name.
    Drawer Get(std::string_view part) const {
        for (const auto& [name, drawer] : drawers_)
            if (Component::IsPart(part, name)) return drawer;
        return {};
    }

private:
    std::vector<std::pair<std::string, Drawer>> drawers_;
    std::uint64_t changes_ = 0;
};

// The world's drawers, added on first use.
PartDrawers& DrawersOf(World& world);

}  // namespace platform
