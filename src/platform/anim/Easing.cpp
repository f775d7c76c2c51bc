/*
 * Turns linear progress into eased progress and looks curves up by the names used in content. Both
 * halves are stateless; the curves are plain polynomials chosen by a switch.
 */
#include "platform/anim/Easing.h"

#include <algorithm>
#include <utility>

namespace platform {

namespace {
// The classic back constant: about 10% overshoot, lively without looking broken.
constexpr float kBack = 1.70158f;

// Two names may share a curve, as "back" and "overshoot" do. A name added here also has to be
// added to the text in EasingChoices.
constexpr std::pair<std::string_view, Easing> kNames[] = {
    {"linear", Easing::Linear},       {"easeIn", Easing::EaseIn}, {"easeOut", Easing::EaseOut},
    {"easeInOut", Easing::EaseInOut}, {"step", Easing::Step},     {"back", Easing::Back},
    {"overshoot", Easing::Back},      {"backIn", Easing::BackIn},
};
}  // namespace

float Ease(Easing e, float u) {
    u = std::clamp(u, 0.0f, 1.0f);
    // Cubic rather than quadratic curves: UI motion this short reads as snappier with them.
    switch (e) {
        case Easing::Linear:
            return u;
        case Easing::EaseIn:
            return u * u * u;
        case Easing::EaseOut: {
            const float v = 1 - u;
            return 1 - v * v * v;
        }
        case Easing::EaseInOut: {
            // The halves meet at u = 0.5: the first gives 4 * 0.125 = 0.5, the second has v = 1
            // and gives 1 - 1/2 = 0.5.
            if (u < 0.5f) return 4 * u * u * u;
            const float v = -2 * u + 2;
            return 1 - v * v * v / 2;
        }
        case Easing::Step:
            return u >= 1 ? 1.0f : 0.0f;
        case Easing::Back: {
            // v runs from -1 to 0. At u = 0.5 the result is 1 - 0.338 + 0.425, about 1.088,
            // already past the end value.
            const float v = u - 1;
            return 1 + (kBack + 1) * v * v * v + kBack * v * v;
        }
        case Easing::BackIn:
            // Back mirrored: at u = 0.5 it gives about -0.088.
            return (kBack + 1) * u * u * u - kBack * u * u;
    }
    return u;
}

// On an unknown name `out` is left as it was.
bool FindEasing(std::string_view name, Easing& out) {
    for (const auto& [n, e] : kNames)
        if (n == name) return out = e, true;
    return false;
}

const char* EasingChoices() {
    return "\"linear\", \"easeIn\", \"easeOut\", \"easeInOut\", \"step\", \"back\", \"overshoot\", "
           "\"backIn\"";
}

}  // namespace platform
