// Logic and collision per frame as the game runs them: World::Frame of each level in
// content/scenes (bench/RealScenes.h plays it, character dashing and untouchable), one frame
// every 1/60 s with the thread asleep in between, so each frame starts with caches other
// programs have had, as on a player's machine. Frames back to back would find everything
// still cached and understate the worst frame.
//
// The stretch measured is each level's heaviest: a first, unpaced run of kLevelSeconds finds
// the kStretchSeconds with the most work; a second run plays up to it and measures it paced.
// Counters: worst_us (wall time; goal 170), p99_us, median_us; cpu_worst_us and cpu_p99_us (the
// thread's own time, which another program taking the core mid-frame does not inflate);
// spawn_worst_us and spawn_median_us (thread time of the frames that spawned rows), frames.
// Pin it to one core (taskset) on a shared machine.
//
// Comparing two builds on a busy machine: LD_BENCH_COLD=MB sweeps that many megabytes (more
// than the last-level cache) before each frame, so every frame starts as cold as any other
// whatever the other programs do, and LD_BENCH_FROM=S measures the stretch from second S in
// both, rather than the heaviest found by a timed run.
//
// Telling the game's cost from the core's: LD_BENCH_SPIN=US keeps the thread busy for that
// many microseconds before each frame, still after the sleep, so the frame starts on a core
// that is awake but whose caches the sleep has cooled. Read against a run without it, what a
// frame loses to the core waking up.
//
//   taskset -c 3 bench_logic --benchmark_repetitions=3
//   LD_BENCH_WORST=10 taskset -c 3 bench_logic --benchmark_filter="Nivel 4"   # which frames
//   LD_BENCH_COLD=64 LD_BENCH_FROM=15 taskset -c 3 bench_logic --benchmark_filter="Nivel 4"
//   LD_BENCH_SPIN=2000 taskset -c 3 bench_logic --benchmark_repetitions=3
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <thread>

#include "Env.h"
#include "RealScenes.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kStretchSeconds = 20;

struct FrameTime {
    double wall, cpu;  // microseconds
};

double ThreadCpuUs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

// Wall time, and the time this thread ran: on a shared machine another program may take the
// core in the middle of a frame, which the wall time counts and the thread's own time does not
// (its cold caches it does count).
FrameTime Time(realbench::Play& play) {
    const double c0 = ThreadCpuUs();
    const auto t0 = Clock::now();
    play.Frame();
    const double wall = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
    return {wall, ThreadCpuUs() - c0};
}

double FrameUs(realbench::Play& play) {
    return Time(play).wall;
}

// The stretch's frames, one every 1/60 s: each `frame(f)` after sleeping to its tick.
template <class Fn>
void Paced(Fn&& frame) {
    const auto tick = std::chrono::microseconds(16667);
    auto next = Clock::now();
    for (int f = 0; f < int(kStretchSeconds * realbench::kFps); ++f) {
        next += tick;
        std::this_thread::sleep_until(next);
        frame(f);
    }
}

// LD_BENCH_WORST=N prints the N frames of the stretch with the most thread time, with how
// many clones each made and the frame before it made: a spawn's components start a frame later.
struct Noted {
    double cpu;
    int frame, clones, objectsChange;
};

void PrintWorst(const std::string& scene, const std::vector<Noted>& noted) {
    const int n = benchenv::Int("LD_BENCH_WORST");
    if (n <= 0 || noted.empty()) return;
    std::vector<int> order(noted.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = int(i);
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return noted[std::size_t(a)].cpu > noted[std::size_t(b)].cpu; });
    for (int k = 0; k < n && k < int(order.size()); ++k) {
        const std::size_t i = std::size_t(order[std::size_t(k)]);
        const int before = i > 0 ? noted[i - 1].clones : 0;
        std::fprintf(stderr,
                     "%s frame %d (%.2f s): %.1f us, clones %d (objects %+d), clones the frame "
                     "before %d\n",
                     scene.c_str(), noted[i].frame, double(noted[i].frame) / realbench::kFps,
                     noted[i].cpu, noted[i].clones, noted[i].objectsChange, before);
    }
}

// The first frame of the heaviest stretch.
int HeaviestStart(const std::string& scene) {
    realbench::Play play(scene);
    const int frames = int(realbench::kLevelSeconds * realbench::kFps);
    const int window = int(kStretchSeconds * realbench::kFps);
    std::vector<double> us;
    for (int f = 0; f < frames; ++f) us.push_back(FrameUs(play));
    double sum = 0, best = -1;
    int start = 0;
    for (int f = 0; f < frames; ++f) {
        sum += us[std::size_t(f)];
        if (f >= window) sum -= us[std::size_t(f - window)];
        if (f + 1 >= window && sum > best) best = sum, start = f + 1 - window;
    }
    return start;
}

void BM_PacedLogic(benchmark::State& state, std::string scene) {
    const int from = benchenv::Int("LD_BENCH_FROM");
    const int start = from > 0 ? from * realbench::kFps : HeaviestStart(scene);
    std::vector<char> sweep(std::size_t(std::max(0, benchenv::Int("LD_BENCH_COLD"))) << 20);
    const auto spin = std::chrono::microseconds(std::max(0, benchenv::Int("LD_BENCH_SPIN")));
    for (auto _ : state) {
        realbench::Play play(scene);
        play.Frames(start - play.frame());
        std::vector<double> us, cpu, spawns;
        std::vector<Noted> noted;
        Paced([&](int f) {
            for (const auto until = Clock::now() + spin; Clock::now() < until;) {
            }
            if (!sweep.empty()) {
                std::memset(sweep.data(), f & 0xff, sweep.size());
                benchmark::DoNotOptimize(sweep.data());
                benchmark::ClobberMemory();
            }
            const std::uint64_t before = play.world().ClonesMade();
            const auto objects = int(play.world().objects().size());
            const FrameTime t = Time(play);
            us.push_back(t.wall);
            cpu.push_back(t.cpu);
            const auto made = play.world().ClonesMade() - before;
            if (made > 0) spawns.push_back(t.cpu);
            noted.push_back(
                {t.cpu, play.frame(), int(made), int(play.world().objects().size()) - objects});
        });
        PrintWorst(scene, noted);
        std::sort(us.begin(), us.end());
        std::sort(cpu.begin(), cpu.end());
        state.counters["worst_us"] = us.back();
        state.counters["p99_us"] = us[us.size() * 99 / 100];
        state.counters["median_us"] = us[us.size() / 2];
        state.counters["cpu_worst_us"] = cpu.back();
        state.counters["cpu_p99_us"] = cpu[cpu.size() * 99 / 100];
        std::sort(spawns.begin(), spawns.end());
        state.counters["spawn_worst_us"] = spawns.empty() ? 0.0 : spawns.back();
        state.counters["spawn_median_us"] = spawns.empty() ? 0.0 : spawns[spawns.size() / 2];
        state.counters["spawn_frames"] = double(spawns.size());
        state.counters["stretch_from_s"] = double(start) / realbench::kFps;
        state.counters["frames"] = double(us.size());
    }
}

const int registered = realbench::RegisterPerLevel("BM_PacedLogic", BM_PacedLogic);

// The machine's own tail: the same pacing around a frame of fixed work (a chase through 1 MiB
// in a fixed random order, about as long as a level's median frame), so whatever the worst of its
// frames adds over its median is the machine's (another program, the hypervisor, interrupts), not
// the game's. The worst frame of a level is read against this.
void BM_PacedFixedWork(benchmark::State& state) {
    constexpr std::size_t kSlots = (1u << 20) / sizeof(std::uint32_t);
    std::vector<std::uint32_t> next(kSlots);
    std::vector<std::uint32_t> order(kSlots);
    for (std::uint32_t i = 0; i < kSlots; ++i) order[i] = i;
    std::uint32_t seed = 20;
    for (std::size_t i = kSlots - 1; i > 0; --i) {
        seed = seed * 1664525u + 1013904223u;
        std::swap(order[i], order[seed % (i + 1)]);
    }
    for (std::size_t i = 0; i < kSlots; ++i) next[order[i]] = order[(i + 1) % kSlots];
    const int asked = benchenv::Int("LD_BENCH_FIXED_STEPS");
    const int steps = asked > 0 ? asked : 250;
    for (auto _ : state) {
        std::vector<double> cpu;
        std::uint32_t p = 0;
        Paced([&](int) {
            const double c0 = ThreadCpuUs();
            for (int k = 0; k < steps; ++k) p = next[p];
            benchmark::DoNotOptimize(p);
            cpu.push_back(ThreadCpuUs() - c0);
        });
        std::sort(cpu.begin(), cpu.end());
        state.counters["cpu_worst_us"] = cpu.back();
        state.counters["cpu_p99_us"] = cpu[cpu.size() * 99 / 100];
        state.counters["median_us"] = cpu[cpu.size() / 2];
        state.counters["worst_over_median"] = cpu.back() / cpu[cpu.size() / 2];
    }
}
BENCHMARK(BM_PacedFixedWork)->Iterations(1)->Unit(benchmark::kMillisecond)->Apply(WithSpread);

}  // namespace

BENCHMARK_MAIN();
