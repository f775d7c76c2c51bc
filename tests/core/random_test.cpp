// The game's random source and colour blending.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Random.h"

using namespace platform;

namespace {

TEST(RandomTest, IntRangeIncludesMinAndExcludesMax) {
    Random r(7);
    std::set<int> lanes, signedDraws;
    // Three thousand draws make it practically certain that each allowed value turns up, so
    // comparing whole sets checks both that nothing is missing and that the upper bound never
    // appears.
    for (int i = 0; i < 3000; ++i) {
        lanes.insert(r.Range(0, 3));
        signedDraws.insert(r.Range(-2, 2));
    }
    EXPECT_EQ(lanes, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(signedDraws, (std::set<int>{-2, -1, 0, 1}));
}

TEST(RandomTest, EqualOrReversedBoundsGiveMin) {
    Random r(3);
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(5, 2), 5);
    EXPECT_EQ(r.Range(2.5f, 2.5f), 2.5f);
}

TEST(RandomTest, FloatRangeStaysWithinBothBounds) {
    Random r(11);
    // Both start beyond the opposite end of the range, so the first draw replaces them.
    float lo = 10, hi = -10;
    for (int i = 0; i < 5000; ++i) {
        const float f = r.Range(-1.5f, 2.0f);
        lo = std::min(lo, f);
        hi = std::max(hi, f);
    }
    EXPECT_GE(lo, -1.5f);
    EXPECT_LE(hi, 2.0f);
    // Spread over the whole range, not stuck near one end.
    EXPECT_LT(lo, -1.4f);
    EXPECT_GT(hi, 1.9f);
}

// Takes the source by reference and so advances it: a second call without reseeding carries on
// from draw 33.
std::vector<int> Draws(Random& r) {
    std::vector<int> v;
    for (int i = 0; i < 32; ++i) v.push_back(r.Range(0, 1000));
    return v;
}

TEST(RandomTest, SameSeedGivesTheSameSequence) {
    Random a(42), b(42), c(43);
    const auto first = Draws(a);
    EXPECT_EQ(first, Draws(b));
    EXPECT_NE(first, Draws(c));
    a.Seed(42);  // reseeding restarts the sequence
    EXPECT_EQ(first, Draws(a));
}

TEST(ColorTest, LerpClampsItsFactor) {
    const Color from{1, 0, 0, 1}, to{0, 1, 0, 0.5f};
    struct Case {
        float t;
        Color expected;
    };
    // At 0.25 red goes from 1 to 0.75, green from 0 to 0.25 and alpha from 1 to 1 - 0.5 * 0.25 =
    // 0.875. These are exact in binary, so plain equality works.
    for (const Case& c : {Case{-0.5f, from}, Case{0, from}, Case{0.25f, {0.75f, 0.25f, 0, 0.875f}},
                          Case{1, to}, Case{1.7f, to}}) {
        SCOPED_TRACE(c.t);
        EXPECT_EQ(Color::Lerp(from, to, c.t), c.expected);
    }
}

}  // namespace
