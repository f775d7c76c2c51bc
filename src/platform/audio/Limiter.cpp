#include "platform/audio/Limiter.h"

#include <algorithm>
#include <cmath>

namespace platform {

Limiter::Limiter(int sampleRate)
    : release_(static_cast<float>(1 - std::exp(-1 / (kReleaseSeconds * sampleRate)))) {
    held_.fill(1);
}

float Limiter::Hold(float need) {
    // The minimum over the window: drop candidates that the new need undercuts, and the
    // oldest once it has left the window.
    static_assert(kMinima >= kWindow && (kMinima & (kMinima - 1)) == 0);
    constexpr int kMask = kMinima - 1;
    while (count_ > 0 && minima_[std::size_t((first_ + count_ - 1) & kMask)].need >= need) --count_;
    minima_[std::size_t((first_ + count_) & kMask)] = {need, frame_};
    ++count_;
    if (minima_[std::size_t(first_)].frame <= frame_ - kWindow) {
        first_ = (first_ + 1) & kMask;
        --count_;
    }
    ++frame_;
    recovering_ =
        std::min(minima_[std::size_t(first_)].need, recovering_ + (1 - recovering_) * release_);
    // The last step home would take for ever in float.
    if (recovering_ > 0.9999f) recovering_ = 1;
    return recovering_;
}

// The gain a frame goes out with is the mean of the held gains of the kWindow frames from it to
// the newest. Each of them held the lowest need of a window holding this frame, so the
// mean is at most what this frame needs, and the mean of a step is a straight ramp: the gain
// glides down over the look-ahead and reaches each peak's need just as the peak goes out.
void Limiter::Process(float* stereo, int frames) {
    if (Idle()) {
        float peak = 0;
        for (int i = 0; i < 2 * frames; ++i) peak = std::max(peak, std::fabs(stereo[i]));
        if (peak <= kCeiling) return Delay(stereo, frames);
    }
    for (int f = 0; f < frames; ++f) {
        float* io = stereo + 2 * f;
        const float peak = std::max(std::fabs(io[0]), std::fabs(io[1]));
        const float held = Hold(peak > kCeiling ? kCeiling / peak : 1.0f);

        const auto h = static_cast<std::size_t>(nextHeld_);
        heldSum_ += held - held_[h];
        lowHeld_ += (held < 1) - (held_[h] < 1);
        held_[h] = held;
        if (++nextHeld_ == kWindow) nextHeld_ = 0;
        if (lowHeld_ == 0) heldSum_ = kWindow;  // no drift carried past a peak
        gain_ = std::min(1.0f, static_cast<float>(heldSum_ * (1.0 / kWindow)));
        // The frame that came in a look-ahead ago goes out now; the new one takes its place.
        const auto d = static_cast<std::size_t>(2 * nextOut_);
        const float outL = delayed_[d] * gain_, outR = delayed_[d + 1] * gain_;
        delayed_[d] = io[0];
        delayed_[d + 1] = io[1];
        if (++nextOut_ == kLookahead) nextOut_ = 0;

        // Rounding can leave a hair over the ceiling; never more.
        io[0] = std::clamp(outL, -kCeiling, kCeiling);
        io[1] = std::clamp(outR, -kCeiling, kCeiling);
    }
}

void Limiter::Delay(float* stereo, int frames) {
    for (int f = 0; f < frames; ++f) {
        const auto d = static_cast<std::size_t>(2 * nextOut_);
        std::swap(stereo[2 * f], delayed_[d]);
        std::swap(stereo[2 * f + 1], delayed_[d + 1]);
        if (++nextOut_ == kLookahead) nextOut_ = 0;
    }
    // Every need in the window is 1: one candidate stands for them all.
    frame_ += frames;
    minima_[std::size_t(first_)] = {1, frame_ - 1};
    count_ = 1;
    gain_ = 1;
}

}  // namespace platform
