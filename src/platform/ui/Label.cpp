/*
 * Names a label's text, layout and colour fields for Describe, gives ranges for two of them, and
 * registers two setters as operations.
 */
#include "platform/ui/Label.h"

#include "platform/render/EnumSlot.h"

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

}  // namespace platform
