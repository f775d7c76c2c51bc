/*
 * Registers viewHeight, with a range above zero, and background as described fields.
 */
#include "platform/render/Camera.h"

#include "platform/core/Describe.h"

namespace platform {

void Camera::Describe(Fields& f) {
    f.value("viewHeight", viewHeight).range(0.01, 10000).value("background", background);
}

}  // namespace platform
