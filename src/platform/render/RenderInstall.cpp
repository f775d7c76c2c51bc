#include "platform/render/RenderInstall.h"

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/PixelArt.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiSystem.h"

namespace platform {

namespace {
template <class T>
void AddOnce(Registry& r) {
    if (!r.Find(T::kTypeName)) r.Add<T>();
}
}  // namespace

void InstallRender(Registry& registry, World& world) {
    AddOnce<Camera>(registry);
    AddOnce<Sprite>(registry);
    AddPixelArtKind(world.content());
}

void InstallUi(Registry& registry, World& world) {
    AddOnce<Canvas>(registry);
    AddOnce<Label>(registry);
    AddOnce<Image>(registry);
    AddOnce<Button>(registry);
    AddOnce<Slider>(registry);
    AddOnce<Modal>(registry);
    if (!world.GetSystem<UiSystem>()) world.AddSystem(std::make_unique<UiSystem>());
}

}  // namespace platform
