// The collision tracker at a field's worth of boxes: 120 colliders, 100 of them moving every
// frame (rows scrolling down in three lanes and jumping back to the top, the character dashing
// between lanes), 60 frames a second. Reports time per frame; the budget is 10 microseconds.
//
//   bench_physics --benchmark_filter=Tracker
//   bench_physics --benchmark_filter=Ratio   (both broad phases interleaved in one run)
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "platform/physics/CollisionTracker.h"

namespace {

using platform::Box;
using platform::CollisionTracker;
using platform::TrackedCollider;

constexpr int kColliders = 120;
constexpr int kMoving = 100;
constexpr float kDt = 1.0f / 60.0f;
constexpr float kRowSpeed = 12.0f;
constexpr float kBottom = -12.0f, kTop = 28.0f;

class Field {
public:
    Field() {
        // The character.
        Add(1, {0, -6.55f}, {1, 1}, false);
        // Moving pieces: three lanes, rows 1.2 apart.
        for (int i = 0; i < kMoving - 1; ++i)
            Add(static_cast<std::uint64_t>(i + 2),
                {static_cast<float>(i % 3) * 3 - 3, kBottom + 1.2f * static_cast<float>(i / 3)},
                {2.5f, 0.5f}, i % 8 == 0);
        // Still ones: side walls, the row destroyer under the field, lane markers.
        for (int i = kMoving; i < kColliders; ++i)
            Add(static_cast<std::uint64_t>(i + 1),
                {static_cast<float>(i % 5) * 2.5f - 5, -10.5f + static_cast<float>(i % 4) * 7},
                {0.4f, 0.4f}, true);
    }

    void Advance(int frame) {
        for (auto& c : list_) {
            c.previous = c.now;
            c.teleported = false;
        }
        // Dash to the next lane every 20 frames, 40 units a second.
        TrackedCollider& hero = list_[0];
        const float target = static_cast<float>((frame / 20) % 3) * 3 - 3;
        const float dx = target - hero.now.centre.x, step = 40 * kDt;
        hero.now.centre.x += dx > step ? step : dx < -step ? -step : dx;
        for (int i = 1; i < kMoving; ++i) {
            TrackedCollider& c = list_[static_cast<std::size_t>(i)];
            c.now.centre.y -= kRowSpeed * kDt;
            if (c.now.centre.y < kBottom) {
                c.now.centre.y += kTop - kBottom;
                c.teleported = true;
            }
        }
    }

    const std::vector<TrackedCollider>& list() const { return list_; }

private:
    void Add(std::uint64_t id, platform::Vec2 at, platform::Vec2 size, bool trigger) {
        TrackedCollider c;
        c.id = id;
        c.trigger = trigger;
        c.now = c.previous = Box{at, {size.x / 2, size.y / 2}};
        list_.push_back(c);
    }

    std::vector<TrackedCollider> list_;
};

void Tracker(benchmark::State& state, CollisionTracker::BroadPhase broad) {
    Field field;
    CollisionTracker tracker(broad);
    int frame = 0;
    std::size_t events = 0;
    for (auto _ : state) {
        field.Advance(frame++);
        events += tracker.Step(field.list()).size();
    }
    benchmark::DoNotOptimize(events);
    state.counters["events/frame"] =
        benchmark::Counter(static_cast<double>(events) / static_cast<double>(frame));
}

void BM_TrackerSortAndSweep(benchmark::State& s) {
    Tracker(s, CollisionTracker::BroadPhase::SortAndSweep);
}
void BM_TrackerAllPairs(benchmark::State& s) { Tracker(s, CollisionTracker::BroadPhase::AllPairs); }
BENCHMARK(BM_TrackerSortAndSweep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TrackerAllPairs)->Unit(benchmark::kMicrosecond);

// Both broad phases on the same frames, alternating, so a shared noisy machine slows both
// alike: the ratio is the figure to trust.
void BM_BroadPhaseRatio(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Field field;
    CollisionTracker sweep(CollisionTracker::BroadPhase::SortAndSweep);
    CollisionTracker all(CollisionTracker::BroadPhase::AllPairs);
    Clock::duration inSweep{}, inAll{};
    int frame = 0;
    for (auto _ : state) {
        field.Advance(frame++);
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(sweep.Step(field.list()).size());
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(all.Step(field.list()).size());
        const auto t2 = Clock::now();
        inSweep += t1 - t0;
        inAll += t2 - t1;
    }
    const auto us = [&](Clock::duration d) {
        return std::chrono::duration<double, std::micro>(d).count() / frame;
    };
    state.counters["sweep_us"] = us(inSweep);
    state.counters["allpairs_us"] = us(inAll);
    state.counters["allpairs/sweep"] = us(inAll) / us(inSweep);
}
BENCHMARK(BM_BroadPhaseRatio)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
