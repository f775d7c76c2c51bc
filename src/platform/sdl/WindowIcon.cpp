#include "platform/sdl/WindowIcon.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Coverage of a pixel by a shape whose signed distance (negative inside) is `d` pixels.
float Coverage(float d) {
    return std::clamp(0.5f - d, 0.0f, 1.0f);
}

float RoundedSquareDistance(float x, float y, float half, float radius) {
    const float qx = std::abs(x) - (half - radius), qy = std::abs(y) - (half - radius);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

struct Paint {
    float r, g, b;
};

Paint Mix(Paint a, Paint b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

}  // namespace

RgbaImage MakeWindowIcon(int size) {
    size = std::max(size, 8);
    RgbaImage icon(size, size);
    const float s = float(size), half = s * 0.5f;
    const Paint bright{1.0f, 0.2f, 0.6f}, lane{0.12f, 0.05f, 0.2f}, dot{1.0f, 1.0f, 1.0f};
    const float lineHalfWidth = s * 0.035f, dash = s * 0.16f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float px = float(x) + 0.5f - half, py = float(y) + 0.5f - half;
            const float body = Coverage(RoundedSquareDistance(px, py, half - 1.0f, s * 0.22f));
            Paint c = bright;
            // Two dashed lane lines at a third and two thirds of the width.
            const float toLine = std::min(std::abs(px + s / 6.0f), std::abs(px - s / 6.0f));
            const bool inDash = std::fmod(float(y) + 0.5f, dash) < dash * 0.6f;
            if (inDash) c = Mix(c, lane, Coverage(toLine - lineHalfWidth));
            // The runner: a dot low in the middle lane.
            c = Mix(c, dot, Coverage(std::hypot(px, py - s * 0.2f) - s * 0.11f));
            icon.set(x, y,
                     {std::uint8_t(c.r * 255), std::uint8_t(c.g * 255), std::uint8_t(c.b * 255),
                      std::uint8_t(body * 255)});
        }
    }
    return icon;
}

}  // namespace platform
