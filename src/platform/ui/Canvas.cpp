#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/core/Object.h"

namespace platform {

std::optional<CanvasPlacement> PlaceOnCanvas(const Object& o) {
    const Object* root = &o;
    const Canvas* canvas = nullptr;
    // By part name: every UI element of every frame walks up here, and a dynamic_cast over each
    // component of each ancestor would cost more than the placement itself.
    for (; root; root = root->parent()) {
        canvas = static_cast<const Canvas*>(root->GetPart("canvas"));
        if (canvas) break;
    }
    if (!canvas || !canvas->enabled()) return std::nullopt;
    // The canvas object's own placement is the canvas origin; a moved or scaled canvas object
    // does not move its elements off the screen.
    const Vec3 rootScale = root->lossyScale();
    const Vec3 rel = InverseScale(o.position() - root->position(), rootScale);
    const Vec3 scale = InverseScale(o.lossyScale(), rootScale);
    CanvasPlacement p;
    p.canvas = canvas;
    p.position = rel.xy();
    p.scale = {std::fabs(scale.x), std::fabs(scale.y)};
    p.rotation = o.localRotation();
    return p;
}

}  // namespace platform
