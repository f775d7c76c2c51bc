#include "platform/ui/Image.h"

#include "platform/render/EnumSlot.h"

namespace platform {

void Image::Describe(Fields& f) {
    // Sizes in reference pixels: the canvas is 1080 x 1920.
    f.value("color", color).value("size", size).range(0, 20000).value("shape", shape);
    f.value("radius", radius).value("order", order);
}

}  // namespace platform
