#include "platform/audio/Mixer.h"

#include <algorithm>

namespace platform {

namespace {

constexpr float kFromPcm = 1.0f / 32768.0f;

// The loops below go in steps of 8 with a fixed inner count, so the compiler vectorises them
// at the project's -O2 as it would not a loop of unknown length.

// dst[k] += src[k] * gain over n interleaved frames: one channel's run into the block.
void AddScaled(float* __restrict dst, const std::int16_t* __restrict src, std::size_t n,
               float gain) {
    const std::size_t samples = 2 * n;
    std::size_t k = 0;
    for (; k + 8 <= samples; k += 8)
        for (std::size_t j = 0; j < 8; ++j) dst[k + j] += static_cast<float>(src[k + j]) * gain;
    for (; k < samples; ++k) dst[k] += static_cast<float>(src[k]) * gain;
}

// Rounds by truncating a value made positive: no libm call per sample. The limiter has kept
// every sample under full scale already.
std::int16_t ToPcm(float x) {
    return static_cast<std::int16_t>(static_cast<int>(x * 32767.0f + 32768.5f) - 32768);
}
void ToPcm(const float* __restrict in, std::int16_t* __restrict out, std::size_t n) {
    const std::size_t samples = 2 * n;
    std::size_t k = 0;
    for (; k + 8 <= samples; k += 8)
        for (std::size_t j = 0; j < 8; ++j) out[k + j] = ToPcm(in[k + j]);
    for (; k < samples; ++k) out[k] = ToPcm(in[k]);
}

}  // namespace

std::vector<std::int16_t> MixerPcm(const ClipSamples& clip) {
    std::vector<std::int16_t> pcm(clip.frames() * 2);
    for (std::size_t i = 0; i < clip.frames(); ++i) {
        pcm[2 * i] = clip.samples[i * clip.channels];
        pcm[2 * i + 1] = clip.samples[i * clip.channels + clip.channels - 1];
    }
    return pcm;
}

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
