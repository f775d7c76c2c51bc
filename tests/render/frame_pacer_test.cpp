#include <gtest/gtest.h>

#include "platform/render/FramePacer.h"

using namespace platform;
using namespace std::chrono_literals;
using PacerClock = FramePacer::Clock;

namespace {

TEST(FramePacer, FramesStartAPeriodApartAndShortWaitsMakeUpLongFrames) {
    FramePacer pacer(50);  // 20 ms
    const PacerClock::time_point t0{};
    EXPECT_EQ(pacer.NextFrameStart(t0 + 5ms), t0 + 25ms);
    // This frame ran 12 ms over: the next starts on the cadence, not 20 ms from now.
    EXPECT_EQ(pacer.NextFrameStart(t0 + 37ms), t0 + 45ms);
    EXPECT_EQ(pacer.NextFrameStart(t0 + 46ms), t0 + 65ms);
}

TEST(FramePacer, FallingAFrameBehindRestartsTheCadenceInsteadOfRushing) {
    FramePacer pacer(50);
    const PacerClock::time_point t0{};
    pacer.NextFrameStart(t0);                                 // next at 20
    EXPECT_EQ(pacer.NextFrameStart(t0 + 300ms), t0 + 300ms);  // a hitch: go at once
    EXPECT_EQ(pacer.NextFrameStart(t0 + 301ms), t0 + 320ms);  // and then steady again
}

TEST(FramePacer, ZeroMeansUnlimitedAndANewRateStartsAFreshCadence) {
    FramePacer pacer(0);
    const PacerClock::time_point t0{};
    EXPECT_EQ(pacer.NextFrameStart(t0 + 7ms), t0 + 7ms);
    pacer.SetTargetFps(-5);
    EXPECT_EQ(pacer.targetFps(), 0);
    pacer.SetTargetFps(100);
    EXPECT_EQ(pacer.NextFrameStart(t0 + 50ms), t0 + 60ms);
    EXPECT_EQ(pacer.period(), 10ms);
}

}  // namespace
