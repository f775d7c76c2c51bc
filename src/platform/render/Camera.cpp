#include "platform/render/Camera.h"

#include "platform/core/Describe.h"

namespace platform {

void Camera::Describe(Fields& f) {
    f.value("viewHeight", viewHeight).value("background", background);
}

}  // namespace platform
