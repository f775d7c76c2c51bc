/*
 * Turns samples of the page's controllers into input events by comparing each sample with the one
 * kept for the same index. Update first lets go of controllers that are missing, then connects new
 * ones and reports the buttons and the stick that changed. Forget empties the kept samples, so the
 * next Update compares against nothing held.
 */
#include "platform/web/PageGamepads.h"

#include <algorithm>

namespace platform {

const char* StandardButtonName(int index) {
    switch (index) {
        case 0:
            return "a";
        case 1:
            return "b";
        case 4:
            return "leftshoulder";
        case 5:
            return "rightshoulder";
        case 9:
            return "start";
        case 12:
            return "dpup";
        case 13:
            return "dpdown";
        case 14:
            return "dpleft";
        case 15:
            return "dpright";
        default:
            return nullptr;
    }
}

void PageGamepads::Update(const std::vector<PadSample>& pads, InputQueue& out) {
    for (auto it = last_.begin(); it != last_.end();) {
        const bool here = std::any_of(pads.begin(), pads.end(),
                                      [&](const PadSample& p) { return p.index == it->first; });
        if (here) {
            ++it;
            continue;
        }
        // Disconnect needs the index, so it runs before the erase, which hands back the next entry
        // to look at.
        input_.Disconnect(it->first, out);
        it = last_.erase(it);
    }
    for (const PadSample& pad : pads) {
        if (!pad.standard) continue;
        const auto [at, fresh] = last_.try_emplace(pad.index, PadSample{pad.index, true, {}, {}});
        if (fresh) input_.Connect(pad.index);
        PadSample& was = at->second;
        for (std::size_t i = 0; i < pad.buttons.size(); ++i) {
            // A button the last sample did not have counts as up, so one already held on a new
            // controller, or after Forget, is reported as pressed.
            const bool before = i < was.buttons.size() && was.buttons[i];
            const char* name = StandardButtonName(static_cast<int>(i));
            if (name && pad.buttons[i] != before)
                input_.Button(pad.index, name, pad.buttons[i], out);
        }
        const float x = pad.axes.empty() ? 0.0f : pad.axes[0];
        const float xBefore = was.axes.empty() ? 0.0f : was.axes[0];
        if (x != xBefore) input_.Axis(pad.index, "leftx", x, out);
        was = pad;
    }
}

void PageGamepads::Forget() {
    input_.Forget();
    // The next sample reports whatever is still held as pressed anew.
    for (auto& [index, pad] : last_) {
        // The entry itself stays, so the controller is not connected a second time.
        pad.buttons.clear();
        pad.axes.clear();
    }
}

}  // namespace platform
