/*
 * Packs the browser's connected controllers at the front of a reused list, so an entry's place in
 * it is not the controller's own index.
 */
#include "platform/browser/BrowserGamepads.h"

#include <emscripten/html5.h>

#include <string_view>

namespace platform {

void SamplePageGamepads(std::vector<PadSample>& out) {
    std::size_t used = 0;
    if (emscripten_sample_gamepad_data() == EMSCRIPTEN_RESULT_SUCCESS) {
        const int count = emscripten_get_num_gamepads();
        for (int i = 0; i < count; ++i) {
            EmscriptenGamepadEvent g;
            if (emscripten_get_gamepad_status(i, &g) != EMSCRIPTEN_RESULT_SUCCESS || !g.connected)
                continue;
            // The list grows only when no earlier entry is left to overwrite; an overwritten one
            // keeps its vectors' storage.
            if (used == out.size()) out.emplace_back();
            PadSample& p = out[used++];
            p.index = g.index;
            p.standard = std::string_view(g.mapping) == "standard";
            p.buttons.resize(static_cast<std::size_t>(g.numButtons));
            for (int b = 0; b < g.numButtons; ++b)
                p.buttons[static_cast<std::size_t>(b)] = g.digitalButton[b] != 0;
            p.axes.resize(static_cast<std::size_t>(g.numAxes));
            for (int a = 0; a < g.numAxes; ++a)
                p.axes[static_cast<std::size_t>(a)] = static_cast<float>(g.axis[a]);
        }
    }
    // Drops leftover entries; if sampling failed, used is still 0 and the list ends empty.
    out.resize(used);
}

}  // namespace platform
