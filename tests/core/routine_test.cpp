// Routines and timers: waits under every time scale, stopping, and their end with the owner.
#include <gtest/gtest.h>

#include <optional>

#include "CoreTestKit.h"

using namespace platform;
using testcomp::CoreFixture;
using testcomp::Counter;

namespace {

enum class Wait { Scaled, Real, Frame };

// Sets done only once the chosen wait is over. The flag is held by reference across the wait, so
// it must outlive any resumption.
Routine WaitOnce(Wait kind, float seconds, bool& done) {
    switch (kind) {
        case Wait::Scaled:
            co_await WaitSeconds{seconds};
            break;
        case Wait::Real:
            co_await WaitRealSeconds{seconds};
            break;
        case Wait::Frame:
            co_await NextFrame{};
            break;
    }
    done = true;
}

struct WaitCase {
    const char* name;
    Wait kind;
    float seconds;
    float timeScale;
    std::optional<int> frames;  // frames until the routine resumes; none: never
};

class WaitTest : public CoreFixture, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitTest, ResumesAfterTheExpectedNumberOfFrames) {
    const WaitCase& w = GetParam();
    world.clock().SetTimeScale(w.timeScale);
    Counter& owner = world.CreateObject("Owner").Add<Counter>();
    bool done = false;
    owner.StartRoutine(WaitOnce(w.kind, w.seconds, done));
    std::optional<int> resumedAt;
    // Frame 1 is the first step after the start. The cap of 120 frames is two seconds of real
    // time, far beyond the six frames of the longest wait expected to end; a routine still waiting
    // then leaves resumedAt empty, which equals the nullopt of the case at scale 0.
    for (int f = 1; f <= 120 && !resumedAt; ++f) {
        Step();
        if (done) resumedAt = f;
    }
    EXPECT_EQ(resumedAt, w.frames);
}

// 0.1 s at 1/60 s frames is six frames of game time at scale 1 and three at scale 2.
INSTANTIATE_TEST_SUITE_P(
    AllScales, WaitTest,
    ::testing::Values(WaitCase{"scaled_at_0", Wait::Scaled, 0.1f, 0, std::nullopt},
                      WaitCase{"scaled_at_1", Wait::Scaled, 0.1f, 1, 6},
                      WaitCase{"scaled_at_2", Wait::Scaled, 0.1f, 2, 3},
                      WaitCase{"zero_scaled_lasts_a_frame", Wait::Scaled, 0, 1, 1},
                      WaitCase{"real_at_0", Wait::Real, 0.1f, 0, 6},
                      WaitCase{"real_at_1", Wait::Real, 0.1f, 1, 6},
                      WaitCase{"real_at_2", Wait::Real, 0.1f, 2, 6},
                      WaitCase{"frame_at_0", Wait::Frame, 0, 0, 1},
                      WaitCase{"frame_at_1", Wait::Frame, 0, 1, 1},
                      WaitCase{"frame_at_2", Wait::Frame, 0, 2, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The order of the members matters: owner is made in the base's world, and counter is then added
// to owner.
struct RoutineTest : CoreFixture {
    Object& owner = world.CreateObject("Owner");
    Counter& counter = owner.Add<Counter>();
    std::vector<int> log;
};

// Stops itself through c.job, which the test assigns only when StartRoutine returns. The first
// step runs inside that call, so the stop has to come after the first wait, when the handle is in
// place.
Routine SelfStopper(Counter& c, std::vector<int>& log) {
    log.push_back(1);
    co_await NextFrame{};
    log.push_back(2);
    c.job.Stop();
    log.push_back(3);  // the rest of the step still runs
    co_await NextFrame{};
    log.push_back(4);
}

TEST_F(RoutineTest, RoutineThatStopsItselfFinishesItsStepAndNeverResumes) {
    counter.job = counter.StartRoutine(SelfStopper(counter, log));
    EXPECT_TRUE(counter.job.Running());
    Step();
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(counter.job.Running());
    EXPECT_TRUE(counter.job.Finished());
    // Five more frames would be ample for the second wait to end, so a log without 4 shows that
    // the stop held.
    Step(5);
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(world.scheduler().RunningCount(), 0u);
}

Routine Logs(std::vector<int>& log) {
    log.push_back(1);
    co_await NextFrame{};
    log.push_back(2);
}

// A stop before the start does not use the routine up: the handle is not finished, and a later
// Start still runs it at once to its first wait, then to its end on the next frame.
TEST_F(RoutineTest, StoppingARoutineThatNeverStartedDoesNothing) {
    RoutineHandle h = counter.CreateRoutine(Logs(log));
    Step(2);
    EXPECT_TRUE(log.empty());  // created, not run
    h.Stop();
    EXPECT_FALSE(h.Finished());
    h.Start();
    EXPECT_EQ(log, (std::vector<int>{1}));
    Step();
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
}

// Logs has a single wait, so one frame ends it. Stop and Start on the finished handle must neither
// run the body again, which would add a second 1 to the log, nor mark it as running.
TEST_F(RoutineTest, StoppingOrRestartingAnEndedRoutineDoesNothing) {
    RoutineHandle h = counter.StartRoutine(Logs(log));
    Step();
    ASSERT_TRUE(h.Finished());
    h.Stop();
    h.Start();
    Step();
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
    EXPECT_FALSE(h.Running());

    // A default handle refers to no routine, and both calls must accept that.
    RoutineHandle none;
    none.Stop();
    none.Start();
    EXPECT_TRUE(none.IsNone());
}

// Never returns by itself; the wait in each pass is what hands control back to the frame. The
// count is one for the start plus one for each frame that resumes it.
Routine Ticks(int& ticks) {
    for (;;) {
        ++ticks;
        co_await NextFrame{};
    }
}

TEST_F(RoutineTest, RoutinesEndWithTheirComponentWhenItsObjectIsDestroyed) {
    int ticks = 0, neverRun = 0;
    RoutineHandle running = counter.StartRoutine(Ticks(ticks));
    RoutineHandle created = counter.CreateRoutine(Ticks(neverRun));
    EXPECT_EQ(ticks, 1);
    world.Destroy(owner);
    Step();
    EXPECT_EQ(ticks, 2);  // the object lasts until the end of the frame
    EXPECT_FALSE(running.Running());
    // The owner is gone by now, so starting a routine that was created earlier must leave its body
    // unrun and neverRun at 0.
    created.Start();
    Step(3);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(neverRun, 0);
    EXPECT_EQ(world.scheduler().RunningCount(), 0u);
}

// At 1/60 s a frame, 0.5 s is 30 frames. The calls fall at frames 0, 30 and 60, so 29 steps still
// show one call and the thirtieth brings the second.
TEST_F(RoutineTest, RepeatingTimerCallsAtOnceThenEveryPeriod) {
    int calls = 0;
    RoutineHandle h = counter.InvokeRepeating([&] { ++calls; }, 0.5f);
    EXPECT_EQ(calls, 1);
    Step(29);
    EXPECT_EQ(calls, 1);
    Step(1);
    EXPECT_EQ(calls, 2);
    Step(30);
    EXPECT_EQ(calls, 3);
    h.Stop();
    // Sixty frames would have brought two more calls had the timer still been running.
    Step(60);
    EXPECT_EQ(calls, 3);
}

}  // namespace

namespace {
Routine OneFrame(int& ended) {
    co_await NextFrame{};
    ++ended;
}
}  // namespace

// Routines started in play take their frames and states from the routine pool: once a wave of
// them has ended, the next wave reuses the same blocks and takes nothing more from the heap.
TEST_F(CoreFixture, RoutinesReuseThePoolsBlocks) {
    Counter& owner = world.CreateObject("Owner").Add<Counter>();
    int ended = 0;
    // Each routine suspends at its wait before the next one is started, so all 200 are alive
    // together and need their memory at the same time.
    auto wave = [&] {
        for (int i = 0; i < 200; ++i) owner.StartRoutine(OneFrame(ended));
        Step();
        Step();
    };
    // The first wave may make the pool grow, so the baseline is taken after it. The five later
    // waves are the same size and must leave the figures as they were; with the first they make 6
    // * 200 = 1200 endings.
    wave();
    const auto warm = block_pool::GetStats();
    for (int i = 0; i < 5; ++i) wave();
    const auto after = block_pool::GetStats();
    EXPECT_EQ(ended, 6 * 200);
    EXPECT_EQ(after.chunks, warm.chunks);
    EXPECT_EQ(after.blocksOut, warm.blocksOut);
    EXPECT_EQ(after.heapBlocks, warm.heapBlocks);
}
