#pragma once
#include <algorithm>
#include <cstdint>

namespace platform {

// Game clock, frame time, time scale and real time. A time scale of 0 freezes the game clock,
// the frame time and every scaled wait; real time always goes on (a paused menu still animates).
class Clock {
public:
    // Longest frame the game will simulate: a stall (a debugger, a dragged window) must not
    // teleport rows through the character.
    static constexpr float kMaxFrame = 0.1f;
    // Shortest frame a script or a recording steps: 10,000 frames a second, well beyond any
    // display, where a second is still a number of frames one command can run.
    static constexpr double kMinFrame = 1e-4;

    void Advance(double realDt) {
        const float capped = static_cast<float>(std::clamp(realDt, 0.0, double{kMaxFrame}));
        unscaledDelta_ = capped;
        delta_ = capped * timeScale_;
        realTime_ += capped;
        gameTime_ += delta_;
        ++frame_;
    }

    float DeltaTime() const { return delta_; }
    float UnscaledDeltaTime() const { return unscaledDelta_; }
    float Time() const { return static_cast<float>(gameTime_); }
    double TimeExact() const { return gameTime_; }
    double RealTime() const { return realTime_; }
    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float s) { timeScale_ = std::max(0.0f, s); }
    std::uint64_t Frame() const { return frame_; }

private:
    double gameTime_ = 0;
    double realTime_ = 0;
    float delta_ = 0;
    float unscaledDelta_ = 0;
    float timeScale_ = 1;
    std::uint64_t frame_ = 0;
};

}  // namespace platform
