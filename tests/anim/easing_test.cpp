/*
 * Checks the easing curves by sampling them: names resolve to the right curve, values at the ends
 * and outside the range are fixed, and the curves keep their characteristic shapes in between.
 */
#include <gtest/gtest.h>

#include "platform/anim/Easing.h"

namespace {

using platform::Ease;
using platform::Easing;

struct Named {
    const char* name;
    Easing easing;
};

// Back is listed under two names, so both "back" and "overshoot" must resolve to it.
const Named kAll[] = {{"linear", Easing::Linear},   {"easeIn", Easing::EaseIn},
                      {"easeOut", Easing::EaseOut}, {"easeInOut", Easing::EaseInOut},
                      {"step", Easing::Step},       {"back", Easing::Back},
                      {"overshoot", Easing::Back},  {"backIn", Easing::BackIn}};

TEST(Easing, EveryCurveStartsAtZeroEndsAtOneAndClampsOutside) {
    for (const auto& n : kAll) {
        Easing e{};
        // An assertion, so that an unknown name stops the test before e is used with its zero
        // value.
        ASSERT_TRUE(platform::FindEasing(n.name, e)) << n.name;
        EXPECT_EQ(e, n.easing) << n.name;
        EXPECT_NEAR(Ease(e, 0), 0, 1e-6) << n.name;
        EXPECT_NEAR(Ease(e, 1), 1, 1e-6) << n.name;
        EXPECT_NEAR(Ease(e, -0.5f), 0, 1e-6) << n.name;
        EXPECT_NEAR(Ease(e, 1.5f), 1, 1e-6) << n.name;
    }
    Easing e{};
    EXPECT_FALSE(platform::FindEasing("bouncy", e));
}

TEST(Easing, CurvesHaveTheirShapes) {
    EXPECT_FLOAT_EQ(Ease(Easing::Linear, 0.25f), 0.25f);
    EXPECT_LT(Ease(Easing::EaseIn, 0.5f), 0.5f) << "slow start";
    EXPECT_GT(Ease(Easing::EaseOut, 0.5f), 0.5f) << "slow end";
    EXPECT_FLOAT_EQ(Ease(Easing::EaseInOut, 0.5f), 0.5f);
    EXPECT_LT(Ease(Easing::EaseInOut, 0.25f), 0.25f);
    EXPECT_EQ(Ease(Easing::Step, 0.99f), 0) << "a step holds until the next key";
    float peak = 0, dip = 0;
    // Samples 101 points, both ends included, because the test doesn't depend on where exactly the
    // extremes fall.
    for (int i = 0; i <= 100; ++i) {
        peak = std::max(peak, Ease(Easing::Back, i / 100.0f));
        dip = std::min(dip, Ease(Easing::BackIn, i / 100.0f));
    }
    EXPECT_GT(peak, 1.05f) << "back overshoots for a bouncy pop";
    EXPECT_LT(dip, -0.05f) << "backIn winds up first";
}

}  // namespace
