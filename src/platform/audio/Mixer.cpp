#include "platform/audio/Mixer.h"

#include <algorithm>

namespace platform {

namespace {

constexpr float kFromPcm = 1.0f / 32768.0f;

// dst[k] += src[k] * gain over n interleaved frames: one channel's run into the block, which
// the compiler vectorises.
void AddScaled(float* __restrict dst, const std::int16_t* __restrict src, std::size_t n,
               float gain) {
    for (std::size_t k = 0; k < 2 * n; ++k) dst[k] += static_cast<float>(src[k]) * gain;
}

// Rounds by truncating a value made positive: no libm call per sample. The limiter has kept
// every sample under full scale already.
void ToPcm(const float* in, std::int16_t* out, std::size_t n) {
    for (std::size_t k = 0; k < 2 * n; ++k)
        out[k] = static_cast<std::int16_t>(static_cast<int>(in[k] * 32767.0f + 32768.5f) - 32768);
}

}  // namespace

void Mixer::AddChannel(MixerChannel& c, int frames) {
    const std::size_t total = c.pcm->size() / 2;
    const float gain = c.volume * kFromPcm;
    std::size_t k = 0;
    while (k < static_cast<std::size_t>(frames)) {
        if (c.frame >= total) {
            if (!c.loop || total == 0) {
                c.playing = false;
                return;
            }
            c.frame = 0;
        }
        const std::size_t run = std::min(static_cast<std::size_t>(frames) - k, total - c.frame);
        AddScaled(&sum_[2 * k], c.pcm->data() + 2 * c.frame, run, gain);
        c.frame += run;
        k += run;
    }
}

void Mixer::Fill(std::int16_t* out, int frames) {
    while (frames > 0) {
        const int n = std::min(frames, kBlock);
        std::fill_n(sum_.begin(), 2 * n, 0.0f);
        for (MixerChannel& c : channels)
            if (c.playing && !c.paused) AddChannel(c, n);
        limiter_.Process(sum_.data(), n);
        ToPcm(sum_.data(), out, static_cast<std::size_t>(n));
        out += 2 * n;
        frames -= n;
    }
}

}  // namespace platform
