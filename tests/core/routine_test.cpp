// Routines and timers: waits under every time scale, stopping, and their end with the owner.
#include <gtest/gtest.h>

#include <optional>

#include "CoreTestKit.h"

using namespace platform;
using testcomp::CoreFixture;
using testcomp::Counter;

namespace {

// Chooses which awaitable WaitOnce suspends on. A Scaled wait follows the clock's time scale,
// while Real and Frame waits resume in the same frame at scale 0, 1 or 2.
enum class Wait { Scaled, Real, Frame };

// The coroutine holds done by reference across its suspension, so the caller's variable must
// outlive any step that could still write it. It is set only after the wait, which makes it the
// mark of the resumption; seconds is ignored for Frame.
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

// Counts the steps taken until done turns true and compares that with the case. For 0.1 s at scale
// 2 each frame adds 2/60 s of game time, so the third step resumes the routine.
TEST_P(WaitTest, ResumesAfterTheExpectedNumberOfFrames) {
    const WaitCase& w = GetParam();
    // Set before the routine starts, so the whole wait runs under this scale.
    world.clock().SetTimeScale(w.timeScale);
    Counter& owner = world.CreateObject("Owner").Add<Counter>();
    bool done = false;
    owner.StartRoutine(WaitOnce(w.kind, w.seconds, done));
    std::optional<int> resumedAt;
    // 120 frames are two seconds, far beyond the 0.1 s waits. A routine still suspended by then
    // leaves resumedAt empty, which equals the nullopt of a case that never resumes.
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

// Members are initialised in declaration order after the base, so owner must stay above counter,
// which is added to it.
struct RoutineTest : CoreFixture {
    Object& owner = world.CreateObject("Owner");
    Counter& counter = owner.Add<Counter>();
    std::vector<int> log;
};

Routine SelfStopper(Counter& c, std::vector<int>& log) {
    log.push_back(1);
    co_await NextFrame{};
    log.push_back(2);
    // By now c.job holds this routine's own handle: StartRoutine returned at the first NextFrame,
    // and the test stored the result before stepping.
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
    // A stopped routine counts as finished too, although its body never reached the end and 4 is
    // never logged.
    EXPECT_TRUE(counter.job.Finished());
    Step(5);
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(world.scheduler().RunningCount(), 0u);
}

Routine Logs(std::vector<int>& log) {
    log.push_back(1);
    co_await NextFrame{};
    log.push_back(2);
}

// Stop before Start must leave the routine startable. Start then runs the body up to its first
// wait at once, so 1 is logged without a Step.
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

TEST_F(RoutineTest, StoppingOrRestartingAnEndedRoutineDoesNothing) {
    RoutineHandle h = counter.StartRoutine(Logs(log));
    Step();
    ASSERT_TRUE(h.Finished());
    h.Stop();
    h.Start();
    Step();
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
    EXPECT_FALSE(h.Running());

    // A default handle refers to no routine; both calls must be harmless and leave it none.
    RoutineHandle none;
    none.Stop();
    none.Start();
    EXPECT_TRUE(none.IsNone());
}

// Has no end of its own, so it runs until it is stopped or its component goes. The wait inside the
// loop is what lets each step return.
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
    // The handle outlives the component that created the routine. Starting it now must not run the
    // body, so neverRun stays 0.
    created.Start();
    Step(3);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(neverRun, 0);
    EXPECT_EQ(world.scheduler().RunningCount(), 0u);
}

TEST_F(RoutineTest, RepeatingTimerCallsAtOnceThenEveryPeriod) {
    int calls = 0;
    RoutineHandle h = counter.InvokeRepeating([&] { ++calls; }, 0.5f);
    EXPECT_EQ(calls, 1);
    // 0.5 s is 30 frames at 1/60 s: after 29 steps only the immediate call has been made, and the
    // 30th step makes the second.
    Step(29);
    EXPECT_EQ(calls, 1);
    Step(1);
    EXPECT_EQ(calls, 2);
    Step(30);
    EXPECT_EQ(calls, 3);
    h.Stop();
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
    auto wave = [&] {
        // Each routine runs to its NextFrame inside StartRoutine, so all 200 are suspended
        // together before the first Step resumes them.
        for (int i = 0; i < 200; ++i) owner.StartRoutine(OneFrame(ended));
        Step();
        Step();
    };
    wave();
    // The baseline comes after one full wave, because that wave may make the pool grow to the size
    // that 200 routines at once need.
    const auto warm = block_pool::GetStats();
    for (int i = 0; i < 5; ++i) wave();
    const auto after = block_pool::GetStats();
    EXPECT_EQ(ended, 6 * 200);
    EXPECT_EQ(after.chunks, warm.chunks);
    EXPECT_EQ(after.blocksOut, warm.blocksOut);
    EXPECT_EQ(after.heapBlocks, warm.heapBlocks);
}

// --- waiting on a condition and on a child routine ---------------------------------------

Routine Until(bool& flag, float bound, std::optional<bool>& held) {
    // The condition captures flag by reference, so it sees the test's later change. held stays
    // empty until the routine resumes; its value then tells whether the condition held (true) or
    // the bound ran out (false).
    held = co_await WaitUntil([&flag] { return flag; }, bound);
}

struct UntilCase {
    const char* name;
    bool holdsAtStart;
    int setAtFrame;             // the frame in which the condition comes true; 0: never
    float bound;                // scaled seconds; negative: none
    std::optional<int> frames;  // frames until the routine resumes; 0: at once, none: never
    // The expected result of WaitUntil, compared only when the routine resumes.
    bool held;
};

class WaitUntilTest : public CoreFixture, public ::testing::WithParamInterface<UntilCase> {};

// When the condition comes true in the very frame the bound passes, as in the case with both at
// frame 6, the result must be true: the condition wins over the bound.
TEST_P(WaitUntilTest, ResumesOnceTheConditionHoldsOrTheBoundHasPassed) {
    const UntilCase& c = GetParam();
    Counter& owner = world.CreateObject("Owner").Add<Counter>();
    bool flag = c.holdsAtStart;
    std::optional<bool> held;
    owner.StartRoutine(Until(flag, c.bound, held));
    std::optional<int> resumedAt;
    // A condition that already holds lets the routine finish inside StartRoutine, so the answer is
    // 0 and the loop below is skipped.
    if (held) resumedAt = 0;
    for (int f = 1; f <= 120 && !resumedAt; ++f) {
        // f starts at 1, so a setAtFrame of 0 never matches and flag keeps its starting value.
        if (f == c.setAtFrame) flag = true;  // before the frame's routine step
        Step();
        if (held) resumedAt = f;
    }
    EXPECT_EQ(resumedAt, c.frames);
    if (held) {
        EXPECT_EQ(*held, c.held);
    }
}

// 0.1 s at 1/60 s frames is six frames.
INSTANTIATE_TEST_SUITE_P(
    Conditions, WaitUntilTest,
    ::testing::Values(UntilCase{"holding_already_no_wait", true, 0, -1, 0, true},
                      UntilCase{"checked_each_frame", false, 4, -1, 4, true},
                      UntilCase{"never_without_a_bound", false, 0, -1, std::nullopt, false},
                      UntilCase{"bound_passes", false, 0, 0.1f, 6, false},
                      UntilCase{"holds_before_the_bound", false, 3, 0.1f, 3, true},
                      UntilCase{"holds_as_the_bound_passes", false, 6, 0.1f, 6, true}),
    [](const auto& info) { return std::string(info.param.name); });

// With frames at 0 the loop never suspends, so 10 and 11 are both logged within the first step.
Routine Child(std::vector<int>& log, int frames) {
    log.push_back(10);
    for (int i = 0; i < frames; ++i) co_await NextFrame{};
    log.push_back(11);
}

Routine Parent(Counter& c, std::vector<int>& log, int childFrames) {
    log.push_back(1);
    // Child runs its first step before StartRoutine returns, so 10 follows 1 directly. Keeping the
    // handle in c.job also lets a test stop the child from outside.
    c.job = c.StartRoutine(Child(log, childFrames));
    co_await c.job;
    log.push_back(2);
}

// The child's two waits end in the second step, which logs 11; the parent logs 2 one step later,
// not in the same frame.
TEST_F(RoutineTest, AParentAwaitingAChildResumesOnceTheChildHasEnded) {
    counter.StartRoutine(Parent(counter, log, 2));
    EXPECT_EQ(log, (std::vector<int>{1, 10}));
    Step(2);
    EXPECT_EQ(log, (std::vector<int>{1, 10, 11})) << "the child has ended, the parent waits";
    Step();
    EXPECT_EQ(log, (std::vector<int>{1, 10, 11, 2}));
}

TEST_F(RoutineTest, AChildEndedInItsFirstStepOrStoppedReleasesItsParent) {
    counter.StartRoutine(Parent(counter, log, 0));
    EXPECT_EQ(log, (std::vector<int>{1, 10, 11, 2})) << "no wait for a child already ended";

    log.clear();
    // A child of 100 frames is still waiting after three steps. Stopping it means 11 is never
    // logged, yet the parent resumes at the next step.
    counter.StartRoutine(Parent(counter, log, 100));
    Step(3);
    counter.job.Stop();
    Step();
    EXPECT_EQ(log, (std::vector<int>{1, 10, 2}));
}
