#include "platform/audio/synth/Mix.h"

#include <algorithm>

namespace platform::synth {

namespace {

// Rounds by truncating a value made positive: no libm call per sample.
std::int16_t To16(float x, float volume) {
    const float y = std::min(std::max(x * volume, -1.0f), 1.0f) * 32767.0f + 32768.5f;
    return static_cast<std::int16_t>(static_cast<int>(y) - 32768);
}

// dst[k] += src[k] * (level + slope * k) * gain. In blocks of 8 with the level worked out
// per block, so the compiler vectorises it: the mix of every note passes through here.
void AddRamp(float* __restrict dst, const float* __restrict src, std::size_t n, float level,
             float slope, float gain) {
    static constexpr float kStep[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    std::size_t k = 0;
    for (; k + 8 <= n; k += 8) {
        // Worked out from k afresh, not added up block by block, so rounding errors do not build
        // up along a long ramp.
        const float base = level + slope * static_cast<float>(k);
        for (int j = 0; j < 8; ++j) dst[k + j] += src[k + j] * ((base + slope * kStep[j]) * gain);
    }
    for (; k < n; ++k) dst[k] += src[k] * ((level + slope * static_cast<float>(k)) * gain);
}

}  // namespace

void Mix::Resize(std::size_t frames) {
    centre.assign(frames, 0);
    if (stereo) side.assign(frames, 0);
}

void Mix::AddNote(std::span<const float> raw, const std::vector<Segment>& env, float vol,
                  std::size_t at, double pan, bool wrap) {
    const std::size_t n = centre.size();
    if (n == 0) return;
    // A balance: the side away from the pan is turned down.
    const float gl = vol * static_cast<float>(std::min(1.0, 1 - pan));
    const float gr = vol * static_cast<float>(std::min(1.0, 1 + pan));
    const float gMid = pan != 0 ? (gl + gr) / 2 : vol, gSide = (gl - gr) / 2;
    for (const Segment& seg : env) {
        std::size_t k = seg.begin;
        while (k < seg.end) {
            const std::size_t pos = (at + k) % n;
            if (!wrap && at + k >= n) return;
            const std::size_t run = std::min(seg.end - k, n - pos);
            const float level = seg.level + seg.slope * static_cast<float>(k - seg.begin);
            AddRamp(&centre[pos], &raw[k], run, level, seg.slope, gMid);
            if (pan != 0) AddRamp(&side[pos], &raw[k], run, level, seg.slope, gSide);
            k += run;
        }
    }
}

ClipSamples Mix::Finish(double volume, bool loops) const {
    ClipSamples c;
    c.channels = stereo ? 2 : 1;
    c.loops = loops;
    c.samples.resize(centre.size() * c.channels);
    const float v = static_cast<float>(volume);
    std::int16_t* out = c.samples.data();
    if (stereo) {
        for (std::size_t i = 0; i < centre.size(); ++i) {
            out[2 * i] = To16(centre[i] + side[i], v);
            out[2 * i + 1] = To16(centre[i] - side[i], v);
        }
    } else {
        for (std::size_t i = 0; i < centre.size(); ++i) out[i] = To16(centre[i], v);
    }
    return c;
}

}  // namespace platform::synth
