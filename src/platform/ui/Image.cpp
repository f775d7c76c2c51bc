/*
 * Turns an image's shape, size and colour into a single draw-list call at most. Draw takes a
 * placement already worked out on the canvas, lets a button on the same object shade the colour,
 * then converts the centre to draw space and scales the size.
 */
#include "platform/ui/Image.h"

#include "platform/core/Object.h"
#include "platform/render/DrawList.h"
#include "platform/render/EnumSlot.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"

namespace platform {

void Image::Describe(Fields& f) {
    // Sizes in reference pixels: the canvas is 1080 x 1920.
    f.value("color", color).value("size", size).range(0, 20000).value("shape", shape);
    f.value("radius", radius).value("order", order);
}

void Image::Draw(DrawList& list, const CanvasPlacement& at) const {
    const auto* button = static_cast<const Button*>(object().GetPart("button"));
    const Color shown = button ? button->Shade(color) : color;
    // Tested after shading, so a face the button fades to nothing is skipped too.
    if (shown.a <= 0) return;
    const Vec2 centre = CanvasToDrawSpace(at.position);
    const Vec2 drawn = at.Scaled(size);
    constexpr auto U = DrawSpace::Ui;
    switch (shape) {
        case ImageShape::Rect:
            list.AddRect(U, centre, drawn, shown, order).Rotated(at.rotation);
            break;
        case ImageShape::RoundRect:
            // The corners follow the x scale alone: radius 24 at scale (2, 1) is drawn as 48.
            list.AddRoundRect(U, centre, drawn, radius * at.scale.x, shown, order)
                .Rotated(at.rotation);
            break;
        case ImageShape::Circle:
            list.AddEllipse(U, centre, drawn, shown, order).Rotated(at.rotation);
            break;
    }
}

}  // namespace platform
