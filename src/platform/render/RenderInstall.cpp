/*
 * Sets a world up for drawing; the DrawersOf and RenderListOf calls drop their results, as they
 * serve here only to add those systems up front.
 */
#include "platform/render/RenderInstall.h"

#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/PartDrawers.h"
#include "platform/render/PixelArt.h"
#include "platform/render/RenderList.h"
#include "platform/render/Sprite.h"

namespace platform {

void InstallRender(Registry& registry, World& world) {
    registry.AddOnce<Camera>();
    registry.AddOnce<Sprite>();
    AddPixelArtKind(world.content());
    DrawersOf(world);
    RenderListOf(world);
}

}  // namespace platform
