#pragma once
// The game on a desktop: a window, real time, the durable preference store. With --screenshot
// it runs headless instead: N frames of 1/60 s, then a PNG of the last frame.
namespace platform {
class World;
}

namespace app {

struct CommandLine;

// Routes buttons' press sounds to the world's audio system, unless something already did.
void WireButtonSounds(platform::World& world);

// The process exit code: 0 when the player closed the window (or the frames ran out, or the
// screenshot was written), 1 when the scene, the window or the screenshot failed (with a
// message on stderr).
int RunDesktop(const CommandLine& options);

}  // namespace app
