/*
 * Adds enveloped mono sounds into float buffers and turns the sum into 16-bit samples. The owner
 * sets stereo, then calls Resize, then AddNote for each sound, and Finish last; changing stereo
 * after Resize would leave the right buffer at the wrong size.
 */
#include "platform/audio/synth/Mix.h"

#include <algorithm>

namespace platform::synth {

namespace {

// Rounds by truncating a value made positive: no libm call per sample.
void To16(const std::vector<float>& in, float volume, std::int16_t* out, int stride) {
    for (std::size_t i = 0; i < in.size(); ++i) {
        // The added 32768.5 is the offset plus a half for rounding: 0 gives 32768.5, cut to 32768,
        // so 0; 1 gives 65535.5, so 32767; -1 gives 1.5, so -32767.
        const float y = std::min(std::max(in[i] * volume, -1.0f), 1.0f) * 32767.0f + 32768.5f;
        out[i * stride] = static_cast<std::int16_t>(static_cast<int>(y) - 32768);
    }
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
    left.assign(frames, 0);
    if (stereo) right.assign(frames, 0);
}

void Mix::AddNote(std::span<const float> raw, const std::vector<Segment>& env, float vol,
                  std::size_t at, double pan, bool wrap) {
    const std::size_t n = left.size();
    if (n == 0) return;
    // Panning only turns down the far side: pan 0.25 gives left 0.75 and right 1, and a centred
    // sound stays at full volume in both.
    const float gl = vol * static_cast<float>(std::min(1.0, 1 - pan));
    const float gr = vol * static_cast<float>(std::min(1.0, 1 + pan));
    for (const Segment& seg : env) {
        std::size_t k = seg.begin;
        while (k < seg.end) {
            const std::size_t pos = (at + k) % n;
            if (!wrap && at + k >= n) return;
            // A run stops at the segment's end or the buffer's, whichever is nearer. With n =
            // 1000, at = 900 and a segment of 300, wrapping adds 100 samples at 900 and then 200
            // at 0; without wrap the rest is dropped.
            const std::size_t run = std::min(seg.end - k, n - pos);
            // Picks the ramp up where the last run left it, so the level does not jump at the
            // seam.
            const float level = seg.level + seg.slope * static_cast<float>(k - seg.begin);
            if (stereo) {
                AddRamp(&left[pos], &raw[k], run, level, seg.slope, gl);
                AddRamp(&right[pos], &raw[k], run, level, seg.slope, gr);
            } else {
                AddRamp(&left[pos], &raw[k], run, level, seg.slope, vol);
            }
            k += run;
        }
    }
}

ClipSamples Mix::Finish(double volume, bool loops) const {
    ClipSamples c;
    c.channels = stereo ? 2 : 1;
    c.loops = loops;
    c.samples.resize(left.size() * c.channels);
    // The volume is applied before To16 clamps: layers adding up to 1.6 at volume 0.5 come out at
    // 0.8, unclipped.
    const float v = static_cast<float>(volume);
    if (stereo) {
        To16(left, v, c.samples.data(), 2);
        To16(right, v, c.samples.data() + 1, 2);
    } else {
        To16(left, v, c.samples.data(), 1);
    }
    return c;
}

}  // namespace platform::synth
