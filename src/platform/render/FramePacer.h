#pragma once
// Frame pacing for displays that give no vsync: when the next frame should start so that frames
// come at the target rate. Pure timing arithmetic; the caller does the waiting.
#include <chrono>

namespace platform {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    explicit FramePacer(int targetFps = 60) { SetTargetFps(targetFps); }
    // 0 or less: no limit.
    void SetTargetFps(int fps);
    int targetFps() const { return fps_; }
    Clock::duration period() const { return period_; }

    // Called once a frame, when it is done; returns when the next frame should start (`now`
    // or earlier means at once). Frames keep a steady cadence: a frame that ran a little long
    // is made up by a shorter wait. One that fell more than a whole frame behind (a hitch, a
    // window drag) restarts the cadence from now instead of rushing frames out to catch up.
    Clock::time_point NextFrameStart(Clock::time_point now);

private:
    int fps_ = 0;
    Clock::duration period_{};
    Clock::time_point frameStart_{};
    bool started_ = false;
};

}  // namespace platform
