#pragma once
// The game's own mixer, shared by the SDL device (in SDL's audio callback) and the recording
// device (tests and tools that want the mix as samples): every playing channel added together
// in float, then the master limiter, then 16-bit stereo at kSampleRate. Nothing is decoded or
// converted while it runs, and nothing allocated: clips come in ready-made as interleaved
// stereo at the device's rate.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/Limiter.h"

namespace platform {

// A clip as the mixer plays it: interleaved stereo, a mono clip on both sides.
std::vector<std::int16_t> MixerPcm(const ClipSamples& clip);

struct MixerChannel {
    const std::vector<std::int16_t>* pcm = nullptr;  // interleaved stereo
    std::size_t frame = 0;
    float volume = 1;
    bool loop = false;
    bool paused = false;
    bool playing = false;
};

class Mixer {
public:
    Mixer() : limiter_(kSampleRate) {}

    std::array<MixerChannel, AudioDevice::kChannels> channels{};

    // Mixes the next `frames` frames into out (interleaved left, right). A one-shot that
    // reaches its end stops; a loop starts again from its first frame.
    void Fill(std::int16_t* out, int frames);

    const Limiter& limiter() const { return limiter_; }

private:
    static constexpr int kBlock = 256;  // frames mixed in float at a time

    void AddChannel(MixerChannel& c, int frames);

    std::array<float, 2 * kBlock> sum_{};
    Limiter limiter_;
};

}  // namespace platform
