#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <stdexcept>
#include <string>

#include "TrackerScene.h"

using namespace physics_test;
using platform::MetDuring;
using platform::Overlaps;

namespace {

constexpr Vec2 kUnit{1, 1};

// ---- The box tests on their own: where two boxes touch, and whether their paths cross. ----

struct GeometryCase {
    std::string name;
    Box aFrom, aTo, bFrom, bTo;
    bool overlapsAtEnd;
    bool met;
};

Box U(float x, float y) {
    return MakeBox({x, y}, kUnit);
}

std::vector<GeometryCase> GeometryCases() {
    return {
        {"apart", U(0, 0), U(0, 0), U(3, 0), U(3, 0), false, false},
        {"shared edge", U(0, 0), U(0, 0), U(1, 0), U(1, 0), false, false},
        {"shared corner", U(0, 0), U(0, 0), U(1, 1), U(1, 1), false, false},
        {"just inside an edge", U(0, 0), U(0, 0), U(0.999f, 0), U(0.999f, 0), true, true},
        {"slides along a shared edge", U(0, 0), U(0, 0), U(1, -3), U(1, 3), false, false},
        {"stops exactly at the edge", U(0, 0), U(0, 0), U(0, -3), U(0, -1), false, false},
        {"passes through", U(0, 0), U(0, 0), U(0, -3), U(0, 3), false, true},
        {"passes through to the far edge", U(0, 0), U(0, 0), U(0, -3), U(0, 1), false, true},
        {"head on, both moving", U(0, -2), U(0, 2), U(0, 2), U(0, -2), false, true},
        {"same velocity, one behind the other", U(0, 0), U(0, 5), U(0, 2), U(0, 7), false, false},
        {"diagonal through the corner point", U(0, 0), U(0, 0), U(2, 0), U(0, 2), false, false},
        {"grows over the other", MakeBox({0, 0}, {1, 1}), MakeBox({0, 0}, {5, 1}), U(2, 0), U(2, 0),
         true, true},
        // The character (1x1) dashes from lane -3 to 0 while a piece (1 x 0.3) falls 2 units:
        // each one's swept box crosses the other's, but the piece is gone before the character
        // arrives.
        {"dash behind a falling piece", U(-3, 0), U(0, 0), MakeBox({0, 0.66f}, {1, 0.3f}),
         MakeBox({0, -1.34f}, {1, 0.3f}), false, false},
        // Row at 20 units/s and character at 40 units/s, 10 frames a second: apart at both ends
        // of the step, they cross in the middle.
        {"dash into a falling row", U(-3, 0), U(0, 0), MakeBox({0, 0.9f}, {2.5f, 0.3f}),
         MakeBox({0, -1.1f}, {2.5f, 0.3f}), false, true},
    };
}

TEST(BoxTests, OverlapIsStrictAndTheSweepFollowsRelativeMotion) {
    for (const auto& c : GeometryCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Overlaps(c.aTo, c.bTo), c.overlapsAtEnd);
        EXPECT_EQ(Overlaps(c.bTo, c.aTo), c.overlapsAtEnd);
        EXPECT_EQ(MetDuring(c.aFrom, c.aTo, c.bFrom, c.bTo), c.met);
        EXPECT_EQ(MetDuring(c.bFrom, c.bTo, c.aFrom, c.aTo), c.met);
    }
}

// ---- Touching periods: begin once per period, ends for overlap pairs only. ----

struct PeriodCase {
    std::string name;
    bool trigger;
    std::vector<Events> perStep;
};

TEST(Tracker, BeginsOncePerTouchingPeriod) {
    // B's x at each step; A sits at the origin and C overlaps A throughout.
    const std::vector<float> path{3, 0.5f, 0.2f, 3, 0.5f, 0.5f};
    const std::vector<PeriodCase> cases{
        {"solid", false, {{Contact(1, 3)}, {Contact(1, 2)}, {}, {}, {Contact(1, 2)}, {}}},
        {"trigger", true, {{Contact(1, 3)}, {Enter(1, 2)}, {}, {Leave(1, 2)}, {Enter(1, 2)}, {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TrackerScene s;
        s.Add(1, {0, 0}, kUnit);
        s.Add(2, {path[0], 0}, kUnit, c.trigger);
        s.Add(3, {-0.9f, 0}, kUnit);
        for (std::size_t i = 0; i < path.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i));
            s.Move(2, {path[i], 0});
            EXPECT_EQ(s.Step(), c.perStep[i]);
        }
    }
}

TEST(Tracker, KindChangeWhileTouchingEndsTheOldPairAndBeginsTheNew) {
    TrackerScene s;
    s.Add(1, {0, 0}, kUnit);
    s.Add(2, {0.5f, 0}, kUnit);
    EXPECT_EQ(s.Step(), (Events{Contact(1, 2)}));
    s.Get(2).trigger = true;
    EXPECT_EQ(s.Step(), (Events{Enter(1, 2)}));
    s.Get(2).trigger = false;
    EXPECT_EQ(s.Step(), (Events{Contact(1, 2), Leave(1, 2)}));
    EXPECT_EQ(s.Step(), Events{});
}

TEST(Tracker, CollidersOfOneGroupNeverMeet) {
    TrackerScene s;
    s.Add(1, {0, 0}, kUnit).group = 7;
    s.Add(2, {0.5f, 0}, kUnit).group = 7;
    s.Add(3, {0, 0.5f}, kUnit).group = 8;
    EXPECT_EQ(s.Step(), (Events{Contact(1, 3), Contact(2, 3)}));
}

// ---- Leaving the list: pairs end; coming back inside begins them again. ----

TEST(Tracker, RemovedWhileTouchingEndsAndReAddedBeginsAgain) {
    struct Case {
        bool trigger;
        Events begin, end;
    };
    for (const auto& c :
         {Case{false, {Contact(1, 2)}, {}}, Case{true, {Enter(1, 2)}, {Leave(1, 2)}}}) {
        SCOPED_TRACE(c.trigger ? "trigger" : "solid");
        TrackerScene s;
        s.Add(1, {0, 0}, kUnit);
        s.Add(2, {0.5f, 0}, kUnit, c.trigger);
        EXPECT_EQ(s.Step(), c.begin);
        s.Remove(2);
        EXPECT_EQ(s.Step(), c.end);
        EXPECT_FALSE(s.tracker.Touching(1, 2));
        EXPECT_EQ(s.Step(), Events{});
        s.Restore(2);
        EXPECT_EQ(s.Step(), c.begin);
        EXPECT_TRUE(s.tracker.Touching(2, 1));
    }
}

TEST(Tracker, ReAddedElsewhereIsNotSweptFromWhereItLeft) {
    TrackerScene s;
    s.Add(1, {0, 0}, kUnit);
    s.Add(2, {0, -3}, kUnit, true);
    s.Step();
    s.Remove(2);
    s.Step();
    // Back with its old box still as "previous", now on the far side of A: the path between
    // them was never travelled.
    s.Restore(2);
    s.Get(2).now.centre = {0, 3};
    EXPECT_EQ(s.Step(), Events{});
}

// ---- No missed contact: thin fast pieces, any phase, any frame rate. ----

struct PassCase {
    float fps;
    bool trigger;
};

TEST(Tracker, FastThinPieceNeverStepsOverTheCharacter) {
    for (const PassCase c : {PassCase{10, false}, PassCase{10, true}, PassCase{60, false},
                             PassCase{60, true}, PassCase{7, true}}) {
        const float step = 30.0f / c.fps;
        // Every phase of the piece's steps relative to the box.
        for (int phase = 0; phase < 10; ++phase) {
            SCOPED_TRACE(std::to_string(c.fps) + " fps, " + (c.trigger ? "trigger" : "solid") +
                         ", phase " + std::to_string(phase));
            TrackerScene s;
            s.Add(1, {0, 0}, kUnit);
            float y = 6 + step * static_cast<float>(phase) / 10;
            s.Add(2, {0, y}, {1, 0.3f}, c.trigger);
            int begins = 0, ends = 0;
            for (; y > -6; y -= step) {
                s.Move(2, {0, y});
                for (const auto& e : s.Step()) {
                    if (e.kind == CollisionKind::OverlapEnd) {
                        ++ends;
                        EXPECT_EQ(begins, 1) << "an end before its begin";
                    } else {
                        ++begins;
                    }
                }
            }
            EXPECT_EQ(begins, 1);
            EXPECT_EQ(ends, c.trigger ? 1 : 0);
        }
    }
}

TEST(Tracker, CharacterDashingSidewaysMeetsAFallingRow) {
    // 10 frames a second: the row falls 2 units a step, the character dashes 4 (arriving in the
    // middle lane within one step). Neither step end has them overlapping.
    TrackerScene s;
    s.Add(1, {-3, 0}, kUnit);
    s.Add(2, {0, 0.9f}, {2.5f, 0.3f});
    EXPECT_EQ(s.Step(), Events{});
    s.Move(1, {0, 0});
    s.Move(2, {0, -1.1f});
    EXPECT_EQ(s.Step(), (Events{Contact(1, 2)}));
}

TEST(Tracker, RowsALaneApartPassHarmlessly) {
    // Pieces 2 wide whose edges lie exactly on the character's sides, and one in its lane.
    struct Case {
        float x;
        int begins;
    };
    for (float fps : {10.0f, 60.0f}) {
        for (const Case c : {Case{-1.5f, 0}, Case{1.5f, 0}, Case{0.0f, 1}}) {
            SCOPED_TRACE(std::to_string(fps) + " fps, piece at x " + std::to_string(c.x));
            TrackerScene s;
            s.Add(1, {0, 0}, kUnit);
            s.Add(2, {c.x, 8}, {2, 1});
            int begins = 0;
            for (float y = 8; y > -8; y -= 20 / fps) {
                s.Move(2, {c.x, y});
                begins += static_cast<int>(s.Step().size());
            }
            EXPECT_EQ(begins, c.begins);
        }
    }
}

// ---- Jumps are not swept. ----

TEST(Tracker, TeleportIsTestedOnlyAtItsNewPlace) {
    struct Case {
        std::string name;
        Vec2 aFrom, aTo, bFrom, bTo;
        bool bJumps;
        Events events;
    };
    const std::vector<Case> cases{
        {"moves over: swept", {0, 0}, {0, 0}, {0, -3}, {0, 3}, false, {Enter(1, 2), Leave(1, 2)}},
        {"jumps over", {0, 0}, {0, 0}, {0, -3}, {0, 3}, true, {}},
        {"jumps onto", {0, 0}, {0, 0}, {0, -3}, {0, 0.5f}, true, {Enter(1, 2)}},
        {"jumps out from inside", {0, 0}, {0, 0}, {0, 0.5f}, {0, 9}, true, {Leave(1, 2)}},
        {"jumps next to it, edge to edge", {0, 0}, {0, 0}, {0, -3}, {1, 0}, true, {}},
        // The partner's own move is still swept against the jumper's new place.
        {"the other moves through its new place",
         {0, -3},
         {0, 3},
         {9, 0},
         {0, 0},
         true,
         {Enter(1, 2), Leave(1, 2)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TrackerScene s;
        s.Add(1, c.aFrom, kUnit);
        s.Add(2, c.bFrom, kUnit, true);
        s.Step();
        s.Move(1, c.aTo);
        if (c.bJumps)
            s.Teleport(2, c.bTo);
        else
            s.Move(2, c.bTo);
        EXPECT_EQ(s.Step(), c.events);
    }
}

// ---- Order and bookkeeping. ----

TEST(Tracker, EventsAreSortedAndIndependentOfListOrder) {
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> pos(-4, 4), move(-1.5f, 1.5f);
    TrackerScene ordered, shuffled;
    for (std::uint64_t id = 1; id <= 30; ++id) {
        const Vec2 p{pos(rng), pos(rng)};
        const bool trigger = id % 3 == 0;
        ordered.Add(id * 11 % 97, p, kUnit, trigger);
        shuffled.Add(id * 11 % 97, p, kUnit, trigger);
    }
    int total = 0;
    for (int step = 0; step < 40; ++step) {
        for (auto& c : ordered.list()) {
            const Vec2 to{c.now.centre.x + move(rng), c.now.centre.y + move(rng)};
            c.now.centre = to;
            shuffled.Get(c.id).now.centre = to;
            c.teleported = shuffled.Get(c.id).teleported = step % 7 == 3 && c.id % 2 == 0;
        }
        std::shuffle(shuffled.list().begin(), shuffled.list().end(), rng);
        const Events a = ordered.Step();
        EXPECT_EQ(a, shuffled.Step()) << "step " << step;
        EXPECT_TRUE(std::is_sorted(a.begin(), a.end(), [](const auto& x, const auto& y) {
            return std::tie(x.kind, x.a, x.b) < std::tie(y.kind, y.a, y.b);
        }));
        for (const auto& e : a) EXPECT_LT(e.a, e.b);
        total += static_cast<int>(a.size());
    }
    EXPECT_GT(total, 20);  // the scenario really exercised the tracker
}

TEST(Tracker, SortAndSweepFindsExactlyWhatAllPairsFinds) {
    // Boxes of many sizes, some thin and fast, some jumping, some leaving and coming back: the
    // pruning must never drop a pair that the plain all-pairs test finds.
    using Broad = platform::CollisionTracker::BroadPhase;
    std::mt19937 rng(99);
    std::uniform_real_distribution<float> pos(-6, 6), size(0.05f, 3), move(-2.5f, 2.5f);
    TrackerScene fast(Broad::SortAndSweep), plain(Broad::AllPairs);
    for (std::uint64_t id = 1; id <= 60; ++id) {
        const Vec2 p{pos(rng), pos(rng)}, sz{size(rng), size(rng)};
        fast.Add(id, p, sz, id % 4 == 0);
        plain.Add(id, p, sz, id % 4 == 0);
    }
    int total = 0;
    for (int step = 0; step < 60; ++step) {
        for (auto& c : fast.list()) {
            auto& twin = plain.Get(c.id);
            c.now.centre =
                twin.now.centre = {c.now.centre.x + move(rng), c.now.centre.y + move(rng)};
            if (std::abs(c.now.centre.x) > 8 || std::abs(c.now.centre.y) > 8) {
                c.now.centre = twin.now.centre = {pos(rng), pos(rng)};
                c.teleported = twin.teleported = true;
            }
        }
        if (step % 9 == 4) {
            fast.Remove(static_cast<std::uint64_t>(step % 60 + 1));
            plain.Remove(static_cast<std::uint64_t>(step % 60 + 1));
        } else if (step % 9 == 6) {
            fast.Restore(static_cast<std::uint64_t>((step - 2) % 60 + 1));
            plain.Restore(static_cast<std::uint64_t>((step - 2) % 60 + 1));
        }
        const Events a = fast.Step();
        EXPECT_EQ(a, plain.Step()) << "step " << step;
        total += static_cast<int>(a.size());
    }
    EXPECT_GT(total, 100);
}

TEST(Tracker, DuplicateIdIsRefusedAndChangesNothing) {
    TrackerScene s;
    s.Add(1, {0, 0}, kUnit);
    s.Add(2, {0.5f, 0}, kUnit, true);
    s.Step();
    s.Add(2, {9, 9}, kUnit);
    EXPECT_THROW(s.tracker.Step(s.list()), std::invalid_argument);
    s.list().pop_back();
    EXPECT_TRUE(s.tracker.Touching(1, 2));
    EXPECT_EQ(s.Step(), Events{});
}

TEST(Tracker, ClearForgetsPairsSilently) {
    TrackerScene s;
    s.Add(1, {0, 0}, kUnit);
    s.Add(2, {0.5f, 0}, kUnit, true);
    s.Step();
    s.tracker.Clear();
    EXPECT_EQ(s.tracker.TouchingCount(), 0u);
    // Still overlapping: a fresh begin, and no end for the forgotten pair.
    EXPECT_EQ(s.Step(), (Events{Enter(1, 2)}));
}

}  // namespace
