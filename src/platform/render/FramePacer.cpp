/*
 * Schedules each frame one period after the previous scheduled start, not after now.
 */
#include "platform/render/FramePacer.h"

namespace platform {

void FramePacer::SetTargetFps(int fps) {
    fps_ = fps > 0 ? fps : 0;
    period_ = fps_ > 0 ? std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / fps_
                       : Clock::duration::zero();
    started_ = false;  // a new rate starts a new cadence
}

FramePacer::Clock::time_point FramePacer::NextFrameStart(Clock::time_point now) {
    if (period_ == Clock::duration::zero()) return now;
    if (!started_) {
        started_ = true;
        frameStart_ = now;
    }
    Clock::time_point next = frameStart_ + period_;
    // Over one period late restarts the cadence: with period 10 and next 110, now 115 still gives
    // 110, but 125 gives 125.
    if (next + period_ < now) next = now;
    frameStart_ = next;
    return next;
}

}  // namespace platform
