#pragma once
// Registers the drawing parts with a world: the component classes (Camera, Sprite), the pixel-art
// content kind and the drawers of the parts from above (PartDrawers). Call once per world,
// before loading a scene; the on-screen controls come with InstallUi (platform/ui/UiInstall.h).
namespace platform {

class Registry;
class World;

void InstallRender(Registry& registry, World& world);

}  // namespace platform
