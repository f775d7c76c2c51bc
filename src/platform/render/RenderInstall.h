#pragma once
// Registers the drawing and on-screen control parts with a world: the component classes
// (Camera, Sprite, Canvas, Label, Image, Button, Slider), the pixel-art content kind and the
// system that routes input to controls. Call each once per world, before loading a scene.
namespace platform {

class Registry;
class World;

void InstallRender(Registry& registry, World& world);
void InstallUi(Registry& registry, World& world);

}  // namespace platform
