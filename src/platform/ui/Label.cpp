/*
 * Hands a label's text to the draw list as one styled box. Draw maps the label's own alignment to
 * the list's, centres the block vertically and turns the whole by the placement's rotation.
 */
#include "platform/ui/Label.h"

#include "platform/render/DrawList.h"
#include "platform/render/EnumSlot.h"
#include "platform/ui/Canvas.h"

namespace platform {

void Label::Describe(Fields& f) {
    f.value("text", text).value("fontSize", fontSize).range(0, 2000).value("color", color);
    f.value("align", align)
        .value("size", size)
        .range(0, 20000)
        .value("order", order)
        .value("wrap", wrap);
    f.op("SetText", &Label::SetText).op("SetFontSize", &Label::SetFontSize);
}

namespace {
HAlign ToHAlign(TextAlign a) {
    switch (a) {
        case TextAlign::Left:
            return HAlign::Left;
        case TextAlign::Right:
            return HAlign::Right;
        case TextAlign::Center:
            break;
    }
    return HAlign::Center;
}
}  // namespace

void Label::Draw(DrawList& list, const CanvasPlacement& at) const {
    if (text.empty() || color.a <= 0) return;
    TextStyle style;
    // Font height follows the y scale while the box follows both: at scale (2, 0.5) the default 64
    // is drawn at 32, in a box of 1600 x 60.
    style.fontSize = fontSize * at.scale.y;
    style.hAlign = ToHAlign(align);
    style.vAlign = VAlign::Middle;
    style.wrap = wrap;
    list.AddText(DrawSpace::Ui, text, CanvasToDrawSpace(at.position), at.Scaled(size), style, color,
                 order)
        .Rotated(at.rotation);
}

}  // namespace platform
