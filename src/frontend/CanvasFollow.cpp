/*
 * Rescales the target's camera-relative position to canvas units on every update.
 */
#include "frontend/CanvasFollow.h"

#include "platform/core/Describe.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"

namespace game {

void CanvasFollow::Describe(platform::Fields& f) {
    f.ref("Target", Target).value("Offset", Offset);
}

void CanvasFollow::Update() {
    const platform::Object* eye = world().MainCamera();
    const auto* camera = eye ? eye->Get<platform::Camera>() : nullptr;
    // With no camera, no target or no positive view height, the element keeps its last position.
    if (!camera || !Target || camera->viewHeight <= 0) return;
    // A viewHeight of 10 makes one world unit a tenth of kCanvasHeight, on both axes.
    const float pixelsPerUnit = platform::kCanvasHeight / camera->viewHeight;
    const platform::Vec3 from = Target->position() - eye->position();
    object().SetLocalPosition(
        {(from.x + Offset.x) * pixelsPerUnit, (from.y + Offset.y) * pixelsPerUnit, 0});
}

}  // namespace game
