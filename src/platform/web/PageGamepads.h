#pragma once
// The browser's game controllers: the Gamepad API is read, not told, so each frame the page's
// controllers are sampled and what changed since the last sample goes through the engine's
// GamepadInput (platform/core/Gamepad.h), the mapping the desktop shares. A controller in the
// browser's "standard" layout names its buttons by place: 0 A, 1 B, 4 and 5 the shoulders,
// 9 Start, 12 to 15 the d-pad up, down, left and right; axis 0 is the left stick across. One
// in another layout has no names the game can trust and is left alone. A controller that
// comes is connected; one that goes lets go of what it held, and a level pauses.
#include <map>
#include <vector>

#include "platform/core/Gamepad.h"
#include "platform/core/Input.h"

namespace platform {

// One controller as the page sampled it.
struct PadSample {
    int index = 0;  // the page's gamepad index
    bool standard = true;
    std::vector<bool> buttons;
    std::vector<float> axes;
};

class PageGamepads {
public:
    // The controllers connected now; those missing since the last sample are gone.
    void Update(const std::vector<PadSample>& pads, InputQueue& out);
    // The page was hidden: what was held has been released already, and may never come up.
    void Forget();
    int connectedCount() const { return input_.connectedCount(); }

private:
    GamepadInput input_;
    std::map<int, PadSample> last_;
};

// SDL's name of a standard-layout button, or nullptr for one the game does not use.
const char* StandardButtonName(int index);

}  // namespace platform
