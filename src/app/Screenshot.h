#pragma once
// A picture of the world as it stands, drawn with no display (the software renderer), for the
// --screenshot flag and script mode's `screenshot` command.
#include <string>

namespace platform {
class World;
}

namespace app {

// The full reference canvas: what a 1080 x 1920 phone shows.
inline constexpr int kScreenshotWidth = 1080;
inline constexpr int kScreenshotHeight = 1920;

// Writes FILE.png; returns "" on success, otherwise a message naming the file and the fault.
std::string SaveScreenshot(platform::World& world, const std::string& path,
                           int width = kScreenshotWidth, int height = kScreenshotHeight);

}  // namespace app
