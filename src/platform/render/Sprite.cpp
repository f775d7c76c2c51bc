/*
 * Finds draw modes by name and lists a sprite's fields and callable operations, under the names
 * that data and events use for them.
 */
#include "platform/render/Sprite.h"

#include "platform/render/EnumSlot.h"

namespace platform {

DrawMode FindDrawMode(std::string_view name) {
    DrawMode m = DrawMode::Normal;
    // m already holds Normal, which stands unless the lookup writes to it.
    EnumFromName(name, m);
    return m;
}

void Sprite::Describe(Fields& f) {
    // Sizes in world units: the level shows 20 units of height.
    f.value("shape", shape).value("size", size).range(0, 1000).value("color", color);
    f.value("visible", visible_).value("order", order).value("mode", mode_);
    f.value("radius", radius).value("thickness", thickness).ref("art", art);
    f.op("SetVisible", &Sprite::SetVisible).op("ToggleMode", &Sprite::ToggleMode);
    f.op("SetAlpha", &Sprite::SetAlpha);
}

}  // namespace platform
