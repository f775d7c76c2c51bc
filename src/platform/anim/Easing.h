#pragma once
// The shape of the way from one key to the next. Every curve starts at 0 and ends at 1; the
// back curves overshoot (Back: past 1 before settling, for a banner that pops; BackIn: below
// 0 first, a wind-up before a pop-out).
#include <string_view>

namespace platform {

enum class Easing { Linear, EaseIn, EaseOut, EaseInOut, Step, Back, BackIn };

// The eased progress for u in [0, 1] (u is clamped).
float Ease(Easing e, float u);

// "linear", "easeIn", "easeOut", "easeInOut", "step", "back" (also "overshoot"), "backIn".
bool FindEasing(std::string_view name, Easing& out);
// The names FindEasing takes, for messages.
const char* EasingChoices();

}  // namespace platform
