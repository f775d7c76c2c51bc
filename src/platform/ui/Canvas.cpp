#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/core/Object.h"

namespace platform {

const Canvas* CanvasAbove(const Object& o) {
    // By part name: a dynamic_cast over each component of each ancestor would cost more than
    // the placement itself.
    for (const Object* root = &o; root; root = root->parent())
        if (const Component* canvas = root->GetPart("canvas"))
            return static_cast<const Canvas*>(canvas);
    return nullptr;
}

std::optional<CanvasPlacement> PlaceOnCanvas(const Object& o) {
    return PlaceOnCanvas(o, CanvasAbove(o));
}

std::optional<CanvasPlacement> PlaceOnCanvas(const Object& o, const Canvas* canvas) {
    if (!canvas || !canvas->enabled()) return std::nullopt;
    const Object* root = &canvas->object();
    // The canvas object's own placement is the canvas origin; a moved or scaled canvas object
    // does not move its elements off the screen.
    const Object::Placement origin = root->placement(), at = o.placement();
    const Vec3 rootScale = origin.scale;
    const Vec3 rel = InverseScale(at.position - origin.position, rootScale);
    const Vec3 scale = InverseScale(at.scale, rootScale);
    CanvasPlacement p;
    p.canvas = canvas;
    p.position = rel.xy();
    p.scale = {std::fabs(scale.x), std::fabs(scale.y)};
    p.rotation = o.localRotation();
    return p;
}

}  // namespace platform
