#pragma once
// Rounding to whole pixels without a call into the maths library: every edge of every shape a
// frame draws goes through here.
#include <cmath>

namespace platform {

// std::round for floats (halves away from zero, the sign of a zero kept), inline.
inline float RoundHalfAway(float v) {
    // From 2^23 on every float is whole; NaN and the infinities are their own rounding.
    if (!(std::fabs(v) < 8388608.0f)) return v;
    const float whole = float(int(v));  // toward zero; v - whole is then exact
    const float part = v - whole;
    return std::copysign(whole + float(part >= 0.5f) - float(part <= -0.5f), v);
}

// The nearest whole pixel as an int, halves away from zero (std::lround).
inline int RoundToPixel(float v) {
    if (!(std::fabs(v) < 1e9f)) return int(std::lround(v));
    return int(RoundHalfAway(v));
}

}  // namespace platform
