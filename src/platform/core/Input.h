#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Backend-neutral input, queued by the backend (SDL, script mode, a replay) and routed to the
// on-screen controls at the start of the next frame.
struct InputEvent {
    enum class Type : std::uint8_t {
        PointerDown,
        PointerMove,
        PointerUp,
        KeyDown,
        KeyUp,
        FocusLost
    };
    Type type;
    int finger = 0;      // pointers: 0 is the mouse
    float x = 0, y = 0;  // pointers: 0..1 across the screen (the 9:16 game area), y down
    std::string key;     // keys: "Left", "Right", "A", "D", "Escape", "Return", "Space", ...
};

using InputQueue = std::vector<InputEvent>;

}  // namespace platform
