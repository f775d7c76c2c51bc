#include "platform/ui/UiInstall.h"

#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/render/PartDrawers.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiSystem.h"

namespace platform {

namespace {

// The canvas a control sits on, found when the render pass lists the control: every control of
// every frame would otherwise walk up its parents asking each for its parts.
const void* FindCanvas(const Object& o, const Component&) {
    return CanvasAbove(o);
}
const Canvas* Found(const void* found) {
    return static_cast<const Canvas*>(found);
}

// A control draws where it sits on its canvas, and not at all off one.
template <class T>
void DrawOnCanvas(DrawList& list, const Object& o, const Component& c, const void* canvas) {
    if (const auto at = PlaceOnCanvas(o, Found(canvas))) static_cast<const T&>(c).Draw(list, *at);
}

// A button's face is its Image or Label; it draws only its focus ring, so the many unfocused
// buttons of a screen are not even placed.
void DrawButton(DrawList& list, const Object& o, const Component& c, const void* canvas) {
    const auto& button = static_cast<const Button&>(c);
    if (!button.focused()) return;
    if (const auto at = PlaceOnCanvas(o, Found(canvas))) button.DrawFocusRing(list, *at);
}

}  // namespace

void InstallUi(Registry& registry, World& world) {
    registry.AddOnce<Canvas>();
    registry.AddOnce<Label>();
    registry.AddOnce<Image>();
    registry.AddOnce<Button>();
    registry.AddOnce<Slider>();
    registry.AddOnce<Modal>();
    world.SystemOf<UiSystem>();
    // By the names their PartName gives.
    PartDrawers& drawers = DrawersOf(world);
    drawers.Add("image", &DrawOnCanvas<Image>, &FindCanvas);
    drawers.Add("label", &DrawOnCanvas<Label>, &FindCanvas);
    drawers.Add("slider", &DrawOnCanvas<Slider>, &FindCanvas);
    drawers.Add("button", &DrawButton, &FindCanvas);
}

}  // namespace platform
