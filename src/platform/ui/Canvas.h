#pragma once
// The on-screen layer. Everything below an object with a Canvas is placed in reference pixels:
// the canvas is 1080 x 1920, origin at its centre, y up, whatever the window's size; the
// backend scales it to the 9:16 game area.
#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Viewport.h"

namespace platform {

class Object;

class Canvas : public Component {
public:
    LD_COMPONENT(Canvas)
    std::string_view PartName() const override { return "canvas"; }
};

// Where an element sits on its canvas: its node placement relative to the canvas object.
struct CanvasPlacement {
    const Canvas* canvas = nullptr;
    Vec2 position;       // reference pixels, origin at the canvas centre, y up
    Vec2 scale{1, 1};    // lossy scale relative to the canvas
    float rotation = 0;  // degrees, the element's own
    // A size in the element's own reference pixels, as it is drawn on the canvas.
    Vec2 Scaled(Vec2 size) const { return {size.x * scale.x, size.y * scale.y}; }
};

// Empty when the object is not below an enabled canvas.
std::optional<CanvasPlacement> PlaceOnCanvas(const Object& o);
// The canvas nearest above the object (its own, or its nearest parent's), enabled or not; null
// when there is none.
const Canvas* CanvasAbove(const Object& o);
// On `canvas`, which must be CanvasAbove(o) or null; empty when it is null or disabled.
std::optional<CanvasPlacement> PlaceOnCanvas(const Object& o, const Canvas* canvas);

// A pointer position (0..1 across the game area, y down) in canvas reference pixels.
inline Vec2 PointerToCanvas(float x, float y) {
    return {(x - 0.5f) * kCanvasWidth, (0.5f - y) * kCanvasHeight};
}

// Element space (origin at the centre, y up) to the draw list's UI space (origin top-left,
// y down), both in reference pixels.
inline Vec2 CanvasToDrawSpace(Vec2 p) {
    return {p.x + kCanvasWidth / 2, kCanvasHeight / 2 - p.y};
}

// An axis-aligned box on the canvas, as a control's hit area.
struct CanvasRect {
    Vec2 center;
    Vec2 size;
    bool Contains(Vec2 p) const {
        return p.x >= center.x - size.x / 2 && p.x <= center.x + size.x / 2 &&
               p.y >= center.y - size.y / 2 && p.y <= center.y + size.y / 2;
    }
};

}  // namespace platform
