#pragma once
// The master's peak limiter: whatever the voices add up to (a song's loudest beat under a dash
// and a death), what reaches the sound card stays below full scale, so nothing clips. It looks
// ahead kLookahead frames: the gain ramps down over that millisecond before a peak instead of
// cutting in on it, and comes back up smoothly (kReleaseSeconds) after it. Everything it passes
// is that millisecond late, music and effects alike; a mix that never reaches the ceiling comes
// out unchanged. A few operations a frame, fixed-size state, no allocation: it runs in the
// audio callback.
#include <array>
#include <cstdint>

namespace platform {

class Limiter {
public:
    static constexpr int kLookahead = 48;            // frames: 1 ms at 48 kHz
    static constexpr float kCeiling = 0.891251f;     // -1 dBFS, the loudest a sample comes out
    static constexpr double kReleaseSeconds = 0.08;  // time constant of the gain's recovery

    explicit Limiter(int sampleRate);

    // Limits `frames` interleaved stereo frames in place, each delayed by kLookahead frames.
    void Process(float* stereo, int frames);

    // The gain applied to the last frame given out (1: untouched).
    float gain() const { return gain_; }

private:
    static constexpr int kWindow = kLookahead + 1;  // a frame and the look-ahead before it

    // The lowest gain any of the last kWindow frames in needs, with the recovery after a
    // peak: the gain "held" for the newest frame.
    float Hold(float need);
    // Nothing near the ceiling in the window and the gain all the way back: the frames only
    // pass through the delay.
    bool Idle() const { return lowHeld_ == 0 && drop_ == 0; }
    void Delay(float* stereo, int frames);

    std::array<float, 2 * kLookahead> delayed_{};  // the frames not yet given out, a ring
    int nextOut_ = 0;                              // its oldest
    std::array<float, kWindow> held_{};            // Hold's last kWindow results, a ring
    int nextHeld_ = 0;                             // its oldest
    double heldSum_ = kWindow;                     // the sum of held_
    int lowHeld_ = 0;                              // how many of held_ are below 1
    // Hold's sliding minimum: candidate needs, increasing, with the frame each came in.
    struct Candidate {
        float need;
        std::int64_t frame;
    };
    static constexpr int kMinima = 64;  // room for a window's candidates, a power of two
    std::array<Candidate, kMinima> minima_{};
    int first_ = 0, count_ = 0;
    std::int64_t frame_ = 0;
    // How far below 1 the held gain is, on its way back (kept as the distance, which shrinks
    // by a factor each frame with no loss of precision near 1).
    float drop_ = 0;
    float gain_ = 1;
    float keep_;  // the share of the drop left after each frame of recovery
};

}  // namespace platform
