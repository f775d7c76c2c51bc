// The collision tracker at a field's worth of boxes: 120 colliders, 100 of them moving every
// frame (rows scrolling down in three lanes and jumping back to the top, the character dashing
// between lanes), 60 frames a second. Reports time per frame; the budget is 10 microseconds.
//
//   bench_physics --benchmark_filter=Tracker
//   bench_physics --benchmark_filter=Ratio   (both broad phases interleaved in one run)
//   bench_physics --benchmark_filter=World   (the collision phase inside a headless world)
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/CollisionSystem.h"
#include "platform/physics/CollisionTracker.h"
#include "platform/physics/RegisterPhysics.h"
#include "platform/prefs/MemoryPrefs.h"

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
void BM_TrackerAllPairs(benchmark::State& s) {
    Tracker(s, CollisionTracker::BroadPhase::AllPairs);
}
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

// The same field as objects: 33 rows of three pieces moved through their row (parent) node,
// jumping back to the top by Teleport, the character dashing, 20 still colliders.
class WorldField {
public:
    explicit WorldField(bool withPhysics) {
        if (withPhysics) platform::RegisterPhysics(registry_, world_);
        hero_ = &Collided(world_.CreateObject("Hero"), {1, 1}, false);
        hero_->SetPosition({0, -6.55f});
        for (int r = 0; r < 33; ++r) {
            platform::Object& row = world_.CreateObject("Row");
            row.SetPosition({0, kBottom + 1.2f * static_cast<float>(r)});
            for (int lane = 0; lane < 3; ++lane) {
                platform::Object& piece = world_.CreateObject("Piece", &row);
                piece.SetLocalPosition({static_cast<float>(lane) * 3 - 3, 0});
                Collided(piece, {2.5f, 0.5f}, (r + lane) % 8 == 0);
            }
            rows_.push_back(&row);
        }
        for (int i = 0; i < 20; ++i)
            Collided(world_.CreateObject("Still"), {0.4f, 0.4f}, true)
                .SetPosition(
                    {static_cast<float>(i % 5) * 2.5f - 5, -10.5f + static_cast<float>(i % 4) * 7});
        world_.Frame(kDt);  // starts everything
    }

    void Frame(int frame) {
        const float target = static_cast<float>((frame / 20) % 3) * 3 - 3;
        platform::Vec3 at = hero_->position();
        const float dx = target - at.x, step = 40 * kDt;
        at.x += dx > step ? step : dx < -step ? -step : dx;
        hero_->SetPosition(at);
        for (platform::Object* row : rows_) {
            platform::Vec3 p = row->position();
            p.y -= kRowSpeed * kDt;
            if (p.y < kBottom)
                row->Teleport({p.x, p.y + kTop - kBottom, 0});
            else
                row->SetPosition(p);
        }
        world_.Frame(kDt);
    }

    platform::World& world() { return world_; }

private:
    platform::Object& Collided(platform::Object& o, platform::Vec2 size, bool trigger) {
        auto& c = o.Add<platform::Collider>();
        c.size = size;
        c.trigger = trigger;
        return o;
    }

    platform::Registry registry_;
    platform::Content content_{LD_SOURCE_DIR "/content"};
    platform::MemoryPrefs prefs_;
    platform::World world_{registry_, content_, prefs_};
    platform::Object* hero_ = nullptr;
    std::vector<platform::Object*> rows_;
};

// Whole frames of two identical worlds, one without the collision system (its colliders
// inert), interleaved: the difference is what the collision phase costs a frame.
void BM_WorldCollisionPhase(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    WorldField with(true), without(false);
    Clock::duration inWith{}, inWithout{};
    int frame = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        with.Frame(frame);
        const auto t1 = Clock::now();
        without.Frame(frame);
        const auto t2 = Clock::now();
        inWith += t1 - t0;
        inWithout += t2 - t1;
        ++frame;
    }
    const auto us = [&](Clock::duration d) {
        return std::chrono::duration<double, std::micro>(d).count() / frame;
    };
    state.counters["frame_us"] = us(inWith);
    state.counters["frame_without_us"] = us(inWithout);
    state.counters["collision_us"] = us(inWith) - us(inWithout);
    const auto* system = with.world().GetSystem<platform::CollisionSystem>();
    state.counters["contacts/frame"] = static_cast<double>(system->ContactCount()) / frame;
}
BENCHMARK(BM_WorldCollisionPhase)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
