#pragma once
// Registers the on-screen control parts with a world: the component classes (Canvas, Label,
// Image, Button, Slider, Modal), their drawing in the render pass (PartDrawers) and the system
// that routes input to them. Call once per world, before loading a scene.
namespace platform {

class Registry;
class World;

void InstallUi(Registry& registry, World& world);

}  // namespace platform
