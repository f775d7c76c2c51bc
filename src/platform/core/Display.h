#pragma once

namespace platform {

enum class Orientation { Portrait, Landscape, Auto };

// Display settings the game asks for; the backend maps them onto the window (a desktop
// window is always portrait 9:16; the frame limiter follows the target rate).
struct Display {
    Orientation orientation = Orientation::Portrait;
    int targetFrameRate = 60;
    // The screen stays on while this is set (a level being played): the web page holds a
    // screen wake lock; a desktop window keeps the screen saver off anyway.
    bool keepAwake = false;
    bool fullscreen = false;
    // The player asked for less motion: animation tracks marked "stillAt" hold still and game
    // code draws its blinks and flickers as steady fades. Only what is drawn changes; every
    // state, wait and event keeps its time.
    bool reduceMotion = false;
    // The game is played with a keyboard at hand (the desktop window), so screens may name keys.
    bool keyboard = false;
};

}  // namespace platform
