#include "platform/ui/Image.h"

#include "platform/render/EnumSlot.h"

namespace platform {

void Image::Describe(Fields& f) {
    f.value("color", color).value("size", size).value("shape", shape);
    f.value("radius", radius).value("order", order);
}

}  // namespace platform
