#pragma once
// The render pass: turns the world's drawable parts into one frame's draw list. World sprites
// and live particles come through the main camera (the active object tagged "MainCamera" with a
// Camera; without one, a camera at the origin showing 20 units); the parts of the layers above
// draw themselves where they come, through the world's PartDrawers (the on-screen controls: below
// a Canvas, in reference pixels). Only active objects and enabled, visible parts draw; within a
// space, lower order first and equal orders in scene order.
//
// Cheap enough to run every frame: it walks the world's RenderList (the drawable parts, found
// again only when the scene's make-up changes), not every object and component, and only fills
// the list's reused buffers.
namespace platform {

class World;
class DrawList;

void BuildDrawList(World& world, DrawList& list);

}  // namespace platform
