#pragma once
// How SDL is asked to draw and present the game's window, set before its renderer is made. Each
// is a hint at SDL's lowest priority: a player's own SDL variables (SDL_RENDER_BATCHING,
// SDL_FRAMEBUFFER_ACCELERATION) and anything set before still win.
namespace platform {

// `videoDriver` is SDL's current video driver ("x11", "wayland", "dummy", ...).
// - Drawing is batched whatever renderer draws. SDL turns its drawing queue off when a renderer
//   is asked for by name (SDL_RENDER_DRIVER), for programs that make GL calls of their own; the
//   game makes none, and a queue run is one driver draw per run of alike commands, not one per
//   call.
// - On X11, SDL's software renderer shows the window's surface as X shows pixels (a shared
//   memory image), not through a second renderer of SDL's own: that one is GL, which on a
//   machine without a GPU is Mesa's rasteriser uploading and copying the whole window, and
//   taking from the heap, every frame. Only X11's window surface is known to work this way;
//   elsewhere (Wayland has no surface of its own in SDL 2) SDL's default stays.
void SetPresentHints(const char* videoDriver);

}  // namespace platform
