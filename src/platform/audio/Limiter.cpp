#include "platform/audio/Limiter.h"

#include <algorithm>
#include <cmath>

namespace platform {

Limiter::Limiter(int sampleRate)
    : keep_(static_cast<float>(std::exp(-1 / (kReleaseSeconds * sampleRate)))) {
    held_.fill(1);
}

namespace {

// The largest magnitude among n samples; in steps of 8 lanes with a fixed inner count, so the
// compiler vectorises it.
float Peak(const float* x, int n) {
    std::array<float, 8> hi{};
    int i = 0;
    for (; i + 8 <= n; i += 8)
        for (int j = 0; j < 8; ++j) {
            const float a = std::fabs(x[i + j]);
            hi[std::size_t(j)] = a > hi[std::size_t(j)] ? a : hi[std::size_t(j)];
        }
    float peak = 0;
    for (const float h : hi) peak = std::max(peak, h);
    for (; i < n; ++i) peak = std::max(peak, std::fabs(x[i]));
    return peak;
}

}  // namespace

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
    drop_ = std::max(1 - minima_[std::size_t(first_)].need, drop_ * keep_);
    // The last step home would take for ever in float.
    if (drop_ < 1e-4f) drop_ = 0;
    return 1 - drop_;
}

// The gain a frame goes out with is the mean of the held gains of the kWindow frames from it to
// the newest. Each of them held the lowest need of a window holding this frame, so the
// mean is at most what this frame needs, and the mean of a step is a straight ramp: the gain
// glides down over the look-ahead and reaches each peak's need just as the peak goes out.
void Limiter::Process(float* stereo, int frames) {
    if (Idle()) {
        if (Peak(stereo, 2 * frames) <= kCeiling) return Delay(stereo, frames);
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
    if (frames >= kLookahead) {
        // In blocks: the ring's frames, oldest first, then all but the last look-ahead's worth
        // of the new ones, which the ring keeps.
        constexpr std::size_t kRing = 2 * kLookahead;
        const std::size_t n = 2 * static_cast<std::size_t>(frames);
        const std::size_t oldest = 2 * static_cast<std::size_t>(nextOut_);
        std::array<float, kRing> kept;
        std::copy(stereo + n - kRing, stereo + n, kept.begin());
        std::copy_backward(stereo, stereo + n - kRing, stereo + n);
        std::copy(delayed_.begin() + std::ptrdiff_t(oldest), delayed_.end(), stereo);
        std::copy(delayed_.begin(), delayed_.begin() + std::ptrdiff_t(oldest),
                  stereo + (kRing - oldest));
        delayed_ = kept;
        nextOut_ = 0;
    } else {
        for (int f = 0; f < frames; ++f) {
            const auto d = static_cast<std::size_t>(2 * nextOut_);
            std::swap(stereo[2 * f], delayed_[d]);
            std::swap(stereo[2 * f + 1], delayed_[d + 1]);
            if (++nextOut_ == kLookahead) nextOut_ = 0;
        }
    }
    // Every need in the window is 1: one candidate stands for them all.
    frame_ += frames;
    minima_[std::size_t(first_)] = {1, frame_ - 1};
    count_ = 1;
    gain_ = 1;
}

}  // namespace platform
