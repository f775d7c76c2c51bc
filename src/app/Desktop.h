#pragma once
// The game on a desktop: a window, real time, the durable preference store. With --screenshot
// it runs headless instead: N frames of 1/60 s, then a PNG of the last frame.
namespace platform {
class Engine;
}

namespace app {

struct CommandLine;

// Makes sure the engine has drawing, controls, particles and sound, each only if the engine's
// own install has not added it already, and routes buttons' press sounds to the audio system.
void EnsureEngineParts(platform::Engine& engine, bool headless);

// The process exit code: 0 when the player closed the window (or the frames ran out, or the
// screenshot was written), 1 when the scene, the window or the screenshot failed (with a
// message on stderr).
int RunDesktop(const CommandLine& options);

}  // namespace app
