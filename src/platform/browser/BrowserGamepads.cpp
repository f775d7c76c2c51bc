#include "platform/browser/BrowserGamepads.h"

#include <emscripten/html5.h>

#include <string_view>

namespace platform {

std::vector<PadSample> SamplePageGamepads() {
    std::vector<PadSample> pads;
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return pads;
    const int count = emscripten_get_num_gamepads();
    for (int i = 0; i < count; ++i) {
        EmscriptenGamepadEvent g;
        if (emscripten_get_gamepad_status(i, &g) != EMSCRIPTEN_RESULT_SUCCESS || !g.connected)
            continue;
        PadSample p;
        p.index = g.index;
        p.standard = std::string_view(g.mapping) == "standard";
        for (int b = 0; b < g.numButtons; ++b) p.buttons.push_back(g.digitalButton[b] != 0);
        for (int a = 0; a < g.numAxes; ++a) p.axes.push_back(static_cast<float>(g.axis[a]));
        pads.push_back(std::move(p));
    }
    return pads;
}

}  // namespace platform
