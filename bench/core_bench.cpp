// The engine core's cost per frame: 200 objects each with a component doing a little work in
// Update, and 50 routines each waiting a frame in a loop. Reports microseconds per frame and
// heap allocations per frame (counted by replacing the global operator new): a steady frame
// that creates nothing should allocate nothing, since the game runs at 60 fps on phones where
// allocator hiccups show as dropped frames.
//
//   bench_core                      # both figures per benchmark
//   bench_core --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>

#include "platform/core/World.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/MemoryPrefs.h"

namespace {
// Single-threaded benchmark: a plain counter is enough and costs nothing to bump.
long long gAllocations = 0;

void* Allocate(std::size_t n) {
    ++gAllocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* AllocateAligned(std::size_t n, std::align_val_t a) {
    ++gAllocations;
    const auto align = static_cast<std::size_t>(a);
    if (void* p = std::aligned_alloc(align, (n + align - 1) / align * align)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t n) {
    return Allocate(n);
}
void* operator new[](std::size_t n) {
    return Allocate(n);
}
void* operator new(std::size_t n, std::align_val_t a) {
    return AllocateAligned(n, a);
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return AllocateAligned(n, a);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace {

using namespace platform;

constexpr int kObjects = 200;
constexpr int kRoutines = 50;
constexpr double kFrame = 1.0 / 60.0;

// Drifts down the field and wraps, like an obstacle row: a read of the clock, a node write.
class Drifter : public Component {
public:
    LD_COMPONENT(Drifter)
    float speed = 3;
    int ticks = 0;
    void Update() override {
        object().Translate({0, -speed * clock().DeltaTime()});
        if (object().localPosition().y < -10) object().SetLocalPosition({0, 10});
    }
};

Routine EveryFrame(int& ticks) {
    for (;;) {
        ++ticks;
        co_await NextFrame{};
    }
}

void Populate(World& world) {
    for (int i = 0; i < kObjects; ++i) {
        Object& o = world.CreateObject("Row");
        o.SetLocalPosition({static_cast<float>(i % 3) - 1, static_cast<float>(i % 20)});
        auto& d = o.Add<Drifter>();
        if (i < kRoutines) d.StartRoutine(EveryFrame(d.ticks));
    }
}

// Runs the timed frames and reports the allocation figure next to the time.
void TimeFrames(benchmark::State& state, World& world, long long setupStart) {
    for (int i = 0; i < 3; ++i) world.Frame(kFrame);  // starts and first-frame growth
    // Shows the counter is live: building the scene does allocate.
    state.counters["allocs/setup"] = static_cast<double>(gAllocations - setupStart);
    // Counted around the frame alone: the benchmark loop's own bookkeeping is not ours.
    long long inFrames = 0;
    for (auto _ : state) {
        const long long before = gAllocations;
        world.Frame(kFrame);
        inFrames += gAllocations - before;
    }
    state.counters["allocs/frame"] =
        static_cast<double>(inFrames) / static_cast<double>(state.iterations());
    state.counters["routines"] = static_cast<double>(world.scheduler().RunningCount());
}

// The world alone: objects, components, routines; no subsystems.
void BM_CoreFrame(benchmark::State& state) {
    const long long start = gAllocations;
    Registry registry;
    Content content(LD_SOURCE_DIR "/content");
    MemoryPrefs prefs;
    World world(registry, content, prefs);
    Populate(world);
    TimeFrames(state, world, start);
}
BENCHMARK(BM_CoreFrame)->Unit(benchmark::kMicrosecond);

// The same scene in a headless engine with every subsystem installed: what the engine's own
// phases (input, collision, animation, audio) add to a frame with nothing for them to do.
void BM_EngineFrame(benchmark::State& state) {
    const long long start = gAllocations;
    EngineOptions o;
    o.contentDir = LD_SOURCE_DIR "/content";
    Engine engine(std::move(o));
    Populate(engine.world());
    TimeFrames(state, engine.world(), start);
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
