#include "platform/render/RenderInstall.h"

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/PartDrawers.h"
#include "platform/render/PixelArt.h"
#include "platform/render/Sprite.h"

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
    DrawersOf(world);
}

}  // namespace platform
