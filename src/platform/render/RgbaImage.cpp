/*
 * Reduces two pictures to two measures in one pass over their bytes: the mean channel difference
 * and the share of pixels past the threshold.
 */
#include "platform/render/RgbaImage.h"

#include <algorithm>
#include <cstdlib>

namespace platform {

ImageDifference CompareImages(const RgbaImage& a, const RgbaImage& b, int threshold) {
    ImageDifference d;
    d.threshold = threshold;
    d.sameSize = a.width == b.width && a.height == b.height && a.pixels.size() == b.pixels.size();
    // Both measures stay 0 here, so a mismatch reads as identical unless sameSize is checked
    // first.
    if (!d.sameSize || a.pixels.empty()) return d;
    long long total = 0;
    std::size_t over = 0;
    for (std::size_t i = 0; i < a.pixels.size(); i += 4) {
        int worst = 0;
        for (std::size_t c = 0; c < 4; ++c) {
            const int diff = std::abs(int(a.pixels[i + c]) - int(b.pixels[i + c]));
            total += diff;
            worst = std::max(worst, diff);
        }
        // A pixel counts once, by its worst channel; at threshold 64 a difference of exactly 64
        // still passes.
        if (worst > threshold) ++over;
    }
    d.meanAbsolute = double(total) / double(a.pixels.size());
    d.fractionOver = double(over) / double(a.pixels.size() / 4);
    return d;
}

}  // namespace platform
