#pragma once

namespace platform {

enum class Orientation { Portrait, Landscape, Auto };

// Display settings the game asks for; the backend maps them onto the window (a desktop
// window is always portrait 9:16; the frame limiter follows the target rate).
struct Display {
    Orientation orientation = Orientation::Portrait;
    int targetFrameRate = 60;
    bool fullscreen = false;
};

}  // namespace platform
