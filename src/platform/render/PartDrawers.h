#pragma once
// How the parts of the layers above the renderer draw. The render pass draws its own parts (sprites
// and particles) and knows no other part type: a layer above (the on-screen controls, platform/ui)
// gives it one function per part name, and the pass calls it for each enabled part of that name on
// an active object, in scene order, where it would have drawn the part itself. So the controls keep
// their drawing beside their own code, and the renderer needs nothing from above it.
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
    // Adds to `list` what the part `c` on `o` shows this frame.
    using Draw = void (*)(DrawList& list, const Object& o, const Component& c);

    // The drawer of the parts named `part` (their `Component::PartName`); a second call for the
    // same name replaces the first.
    void Add(std::string_view part, Draw draw);
    // Null when no drawer has that name.
    Draw Find(std::string_view part) const {
        for (const auto& [name, draw] : drawers_)
            if (Component::IsPart(part, name)) return draw;
        return nullptr;
    }

private:
    std::vector<std::pair<std::string, Draw>> drawers_;
};

// The world's drawers, added on first use.
PartDrawers& DrawersOf(World& world);

}  // namespace platform
