/*
 * Compares the engine's float rounding with the standard library's on values chosen to trip a
 * shortcut. EdgeValues builds the list, and the test runs it through RoundHalfAway and, within
 * range, RoundToPixel. NaN is checked apart from the list.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/render/PixelRound.h"

using namespace platform;

namespace {

// Halves, the floats either side of them, negatives, the edge where floats become whole, large
// values, zeros of both signs, the infinities and NaN.
std::vector<float> EdgeValues() {
    // 0.49999997f is the float just below one half: adding 0.5f to it gives exactly 1.0f, so
    // rounding by floor(x + 0.5f) would return 1 instead of 0.
    std::vector<float> v{0.0f,
                         -0.0f,
                         0.49999997f,
                         -0.49999997f,
                         8388607.5f,
                         -8388607.5f,
                         8388608.0f,
                         -8388608.0f,
                         16777216.0f,
                         1e9f,
                         -1e9f,
                         3e9f,
                         -3e9f,
                         std::numeric_limits<float>::max(),
                         std::numeric_limits<float>::lowest(),
                         std::numeric_limits<float>::denorm_min(),
                         std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()};
    for (int k = -2100; k <= 2100; ++k) {
        const float half = float(k) + 0.5f;
        for (float x : {float(k), half}) {
            v.push_back(x);
            v.push_back(std::nextafter(x, -1e30f));
            v.push_back(std::nextafter(x, 1e30f));
        }
    }
    // From 2^24 up a float can't hold a half, so big + 0.5f is big itself.
    for (float big = 1024.0f; big < 1e10f; big *= 2.0f)
        for (float x : {big + 0.5f, -big - 0.5f, big - 0.5f, std::nextafter(big, 0.0f)})
            v.push_back(x);
    return v;
}

TEST(PixelRound, MatchesTheLibraryBitForBit) {
    for (float x : EdgeValues()) {
        // Bits are compared because == takes -0.0f and 0.0f as equal, and std::round(-0.49999997f)
        // is -0.0f.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(RoundHalfAway(x)),
                  std::bit_cast<std::uint32_t>(std::round(x)))
            << x;
        // Below 2e9 the result fits a 32-bit integer, whose maximum is 2147483647.
        if (std::fabs(x) < 2e9f) {
            EXPECT_EQ(RoundToPixel(x), std::lround(x)) << x;
        }
    }
    EXPECT_TRUE(std::isnan(RoundHalfAway(std::numeric_limits<float>::quiet_NaN())));
}

}  // namespace
