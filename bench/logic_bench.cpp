// Logic and collision per frame as the game runs them: World::Frame of each level in
// content/scenes (bench/RealScenes.h plays it, character dashing and untouchable), one frame
// every 1/60 s with the thread asleep in between, so each frame starts with caches other
// programs have had, as on a player's machine. Frames back to back would find everything
// still cached and understate the worst frame.
//
// The stretch measured is each level's heaviest: a first, unpaced run of kLevelSeconds finds
// the kStretchSeconds with the most work; a second run plays up to it and measures it paced.
// Counters: worst_us (goal 170), p99_us, median_us, spawn_worst_us (the worst frame that
// spawned rows), frames. Pin it to one core (taskset) on a shared machine.
//
//   taskset -c 3 bench_logic --benchmark_repetitions=3
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "RealScenes.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kStretchSeconds = 20;

double FrameUs(realbench::Play& play) {
    const auto t0 = Clock::now();
    play.Frame();
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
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
    const int start = HeaviestStart(scene);
    for (auto _ : state) {
        realbench::Play play(scene);
        play.Frames(start - play.frame());
        std::vector<double> us, spawns;
        const auto tick = std::chrono::microseconds(16667);
        auto next = Clock::now();
        for (int f = 0; f < int(kStretchSeconds * realbench::kFps); ++f) {
            next += tick;
            std::this_thread::sleep_until(next);
            const std::uint64_t before = play.world().ClonesMade();
            const double t = FrameUs(play);
            us.push_back(t);
            if (play.world().ClonesMade() > before) spawns.push_back(t);
        }
        std::vector<double> sorted = us;
        std::sort(sorted.begin(), sorted.end());
        state.counters["worst_us"] = sorted.back();
        state.counters["p99_us"] = sorted[sorted.size() * 99 / 100];
        state.counters["median_us"] = sorted[sorted.size() / 2];
        state.counters["spawn_worst_us"] =
            spawns.empty() ? 0.0 : *std::max_element(spawns.begin(), spawns.end());
        state.counters["spawn_frames"] = double(spawns.size());
        state.counters["stretch_from_s"] = double(start) / realbench::kFps;
        state.counters["frames"] = double(us.size());
    }
}

const int registered = realbench::RegisterPerLevel("BM_PacedLogic", BM_PacedLogic);

}  // namespace

BENCHMARK_MAIN();
