// Lane movement: the dash out, the stay, the dash back and the touch replayed on arrival.
#include <algorithm>
#include <cmath>

#include "LevelFixture.h"

namespace level_test {
namespace {

class LaneTest : public LevelTest {
protected:
    void SetUp() override {
        OpenLevel1();
        Untouchable();
        FreezeField();
    }

    float Lane(int i) { return pj().Carriles[static_cast<std::size_t>(i)]; }
    bool RightHeld() { return Get<bool>(pj(), "RightButttonPressed"); }
    bool LeftHeld() { return Get<bool>(pj(), "LeftButtonPressed"); }
    bool RightPressed() { return Get<bool>(pj(), "RightPressed"); }
    float TimePressed() { return Get<float>(pj(), "TimePressed"); }
    bool AtRest() { return CanMove() && IsReturning() == 0; }

    void Tap(bool right) {
        if (right) {
            pj().RightButton();
            pj().SoltarDerecha();
        } else {
            pj().LeftButton();
            pj().SoltarIzquierda();
        }
    }
    // Frames from now until the character stands on x, or -1.
    int UntilAt(float x) {
        return StepUntil([&] { return X() == x; }, 600);
    }
    // Once the character stands in the side lane: frames until the dash back begins.
    int StayFrames() {
        return StepUntil([&] { return IsReturning() == 2; }, 600);
    }
    // Game time moved on (the field and the clock are frozen), so the clock's float rounding
    // is that of a run well under way.
    void AgeClock(double seconds) {
        engine.SetFrameTime(0.1);
        engine.RunSeconds(seconds);
        engine.SetFrameTime(kFrame);
    }
};

TEST_F(LaneTest, TapCompletesTheDashOutAndReturnsAtOnce) {
    Tap(true);
    EXPECT_EQ(pj().CarrilActual, 2);  // the lane changes when the dash starts
    ASSERT_GT(UntilAt(Lane(2)), 0);
    // The overshooting step placed it on the lane; the next frame is the arrival, which finds
    // the touch over and starts the dash back at once.
    EXPECT_EQ(StayFrames(), 1);
    EXPECT_EQ(pj().CarrilActual, 1);
    EXPECT_EQ(Get<float>(pj(), "StayTime"), 0.0f);
    ASSERT_GT(StepUntil([&] { return AtRest(); }), 0);
    EXPECT_EQ(X(), Lane(1));
}

TEST_F(LaneTest, HeldTouchStaysUntilMaxStayThenReturnsAnyway) {
    pj().LeftButton();
    ASSERT_GT(UntilAt(Lane(0)), 0);
    const int stay = StayFrames();
    EXPECT_NEAR(stay, 1 + pj().MaxStay / kFrame, 1.0);
    EXPECT_TRUE(LeftHeld());  // the touch never ended
    EXPECT_EQ(Get<float>(pj(), "StayTime"), 0.0f);
    ASSERT_GT(StepUntil([&] { return AtRest(); }), 0);
    EXPECT_EQ(X(), Lane(1));
}

struct ReleaseCase {
    bool dashRight;
    bool releaseRight;
};

class LaneReleaseTest : public LaneTest, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(LaneReleaseTest, EndingEitherTouchEndsTheStay) {
    const auto [dashRight, releaseRight] = GetParam();
    dashRight ? pj().RightButton() : pj().LeftButton();
    ASSERT_GT(UntilAt(Lane(dashRight ? 2 : 0)), 0);
    engine.Step(10);
    ASSERT_EQ(IsReturning(), 1) << "still staying while the touch is held";
    releaseRight ? pj().SoltarDerecha() : pj().SoltarIzquierda();
    EXPECT_FALSE(RightHeld());
    EXPECT_FALSE(LeftHeld());
    engine.Step(1);
    EXPECT_EQ(IsReturning(), 2);
}

INSTANTIATE_TEST_SUITE_P(AllPairs, LaneReleaseTest,
                         ::testing::Values(ReleaseCase{true, true}, ReleaseCase{true, false},
                                           ReleaseCase{false, true}, ReleaseCase{false, false}));

TEST_F(LaneTest, InvertedControlsMirrorTheDashAndItsStay) {
    pj().Inverted = true;
    pj().RightButton();
    EXPECT_EQ(pj().CarrilActual, 0);
    EXPECT_FALSE(RightPressed());
    EXPECT_TRUE(LeftHeld());
    EXPECT_FALSE(RightHeld());
    ASSERT_GT(UntilAt(Lane(0)), 0);
    engine.Step(20);
    EXPECT_EQ(IsReturning(), 1) << "the stay follows the left flag the right half set";
    pj().SoltarDerecha();
    engine.Step(1);
    EXPECT_EQ(IsReturning(), 2);
    ASSERT_GT(StepUntil([&] { return AtRest(); }), 0);

    pj().LeftButton();
    EXPECT_EQ(pj().CarrilActual, 2);
    EXPECT_TRUE(RightPressed());
    EXPECT_TRUE(RightHeld());
}

struct RefusalCase {
    int lane;
    bool pressRight;
};

class LaneRefusalTest : public LaneTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(LaneRefusalTest, RefusedDashStillRecordsThePress) {
    const auto [lane, pressRight] = GetParam();
    pj().CarrilActual = lane;
    character().Teleport({Lane(lane), kCharacterY, 0});
    AgeClock(3);
    Set(pj(), "RightPressed", !pressRight);  // so the press visibly writes it
    pressRight ? pj().RightButton() : pj().LeftButton();
    EXPECT_EQ(TimePressed(), clock().Time());
    EXPECT_EQ(RightPressed(), pressRight);
    engine.Step(30);
    EXPECT_EQ(IsReturning(), 0);
    EXPECT_EQ(pj().CarrilActual, lane);
    EXPECT_EQ(X(), Lane(lane));
}

INSTANTIATE_TEST_SUITE_P(OuterLanes, LaneRefusalTest,
                         ::testing::Values(RefusalCase{2, true}, RefusalCase{0, false}));

TEST_F(LaneTest, PressDuringACycleStartsNothingButIsRecorded) {
    pj().RightButton();
    engine.Step(3);
    const float before = TimePressed();
    pj().LeftButton();
    EXPECT_GT(TimePressed(), before);
    EXPECT_FALSE(RightPressed());
    EXPECT_EQ(pj().CarrilActual, 2);
    EXPECT_EQ(IsReturning(), 1);
}

struct CoyoteCase {
    double clockAge;  // game seconds already run
    int framesEarly;  // the second touch, this many frames before the character is back
    bool secondRight;
    bool replayed;
};

class LaneCoyoteTest : public LaneTest, public ::testing::WithParamInterface<CoyoteCase> {};

TEST_P(LaneCoyoteTest, LateTouchIsReplayedOnlyWithinTheWindow) {
    const CoyoteCase c = GetParam();
    AgeClock(c.clockAge);
    // One plain cycle measures how long a tap takes to come back.
    Tap(true);
    const int cycle = StepUntil([&] { return AtRest(); });
    ASSERT_GT(cycle, c.framesEarly);

    Tap(true);
    engine.Step(cycle - c.framesEarly);
    ASSERT_FALSE(AtRest());
    Tap(c.secondRight);
    engine.Step(c.framesEarly);
    if (c.replayed) {
        EXPECT_EQ(IsReturning(), 1) << "a new dash starts on the frame of arrival";
        EXPECT_EQ(pj().CarrilActual, c.secondRight ? 2 : 0);
    } else {
        EXPECT_TRUE(AtRest());
        engine.Step(5);
        EXPECT_TRUE(AtRest());
        EXPECT_EQ(X(), Lane(1));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Window, LaneCoyoteTest,
    ::testing::Values(CoyoteCase{0, 8, true, true}, CoyoteCase{0, 1, false, true},
                      CoyoteCase{0, 9, true, false}, CoyoteCase{0, 12, false, false},
                      CoyoteCase{25, 8, false, true}, CoyoteCase{25, 9, true, false},
                      CoyoteCase{300, 8, true, true}, CoyoteCase{300, 9, false, false}));

TEST_F(LaneTest, TimeScaleZeroHoldsTheFlashAndTheMove) {
    pj().DashSpeed = 42;  // slow enough that the dash takes several frames to catch midway
    pj().RightButton();
    engine.Step(2);
    clock().SetTimeScale(0);
    engine.Step(60);
    EXPECT_EQ(pj().object().Get<platform::Sprite>()->mode(), platform::DrawMode::Silhouette);
    EXPECT_EQ(X(), Lane(1));
    clock().SetTimeScale(1);
    ASSERT_GT(StepUntil([&] { return X() > Lane(1); }, 10), 0);

    ASSERT_LT(X(), Lane(2));
    const float midway = X();
    clock().SetTimeScale(0);
    engine.Step(60);
    EXPECT_EQ(X(), midway);
    clock().SetTimeScale(1);
    EXPECT_GT(UntilAt(Lane(2)), 0);
}

TEST_F(LaneTest, TimeScaleZeroHoldsTheReplayWindow) {
    Tap(true);
    const int cycle = StepUntil([&] { return AtRest(); });
    Tap(true);
    engine.Step(cycle - 8);
    Tap(true);
    clock().SetTimeScale(0);
    engine.Step(120);  // two seconds of real time, none of game time
    clock().SetTimeScale(1);
    engine.Step(8);
    EXPECT_EQ(IsReturning(), 1);
}

class LaneLandingTest : public LaneTest, public ::testing::WithParamInterface<float> {};

TEST_P(LaneLandingTest, DashEndsExactlyOnItsLane) {
    pj().DashSpeed = GetParam();
    for (const bool right : {true, false}) {
        const float target = Lane(right ? 2 : 0);
        Tap(right);
        float furthest = 0;
        const int frames = StepUntil([&] {
            furthest = std::max(furthest, std::fabs(X()));
            return IsReturning() == 2;
        });
        ASSERT_GT(frames, 0);
        EXPECT_EQ(X(), target);
        EXPECT_LE(furthest, std::fabs(target)) << "never past the lane";
        ASSERT_GT(StepUntil([&] { return AtRest(); }), 0);
        EXPECT_EQ(X(), Lane(1));
    }
}

// 42 and 37.5 overshoot on the last step, 30 lands exactly, 400 covers a lane in one step.
INSTANTIATE_TEST_SUITE_P(Speeds, LaneLandingTest, ::testing::Values(42.0f, 37.5f, 30.0f, 400.0f));

}  // namespace
}  // namespace level_test
