// Heap allocations of whole level runs, counted at the C library's malloc (so SDL, SDL_ttf and
// the C++ library are counted along with the engine), per frame: the game's logic and
// collision, the render pass and the SDL software renderer drawing at 540 x 960, exactly as a
// frame of the desktop loop runs them. Every level in content/scenes is played for
// kLevelSeconds with the character dashing and untouchable (bench/RealScenes.h).
//
// A frame counts as steady once the level has run kWarmSeconds (its scene built, its first
// field and first texts drawn). Counters per level:
//   steady_allocs      allocations in all steady frames together (goal 0)
//   steady_frames_hit  steady frames that allocated at all
//   max_per_frame      the most allocations in one steady frame
//   warm_allocs        allocations in the warm-up frames (loading and first draws)
//
//   bench_alloc --benchmark_filter=Nivel
#include <benchmark/benchmark.h>

#include "RealScenes.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderPass.h"
#include "platform/sdl/OffscreenRenderer.h"
#include "support/MallocCount.h"

namespace {

constexpr double kWarmSeconds = 3;

void BM_LevelAllocations(benchmark::State& state, std::string scene) {
    if (!malloc_count::Available()) {
        state.SkipWithError("allocations are not counted under a sanitizer");
        return;
    }
    for (auto _ : state) {
        realbench::Play play(scene);
        platform::OffscreenRenderer out(540, 960);
        platform::DrawList list;
        const int warm = int(kWarmSeconds * realbench::kFps);
        const int frames = int(realbench::kLevelSeconds * realbench::kFps);
        long long steady = 0, hit = 0, most = 0, warmAllocs = 0;
        for (int f = 0; f < frames; ++f) {
            const long long before = malloc_count::Total();
            play.Frame();
            platform::BuildDrawList(play.world(), list);
            out.Render(list);
            const long long n = malloc_count::Total() - before;
            if (f < warm) {
                warmAllocs += n;
                continue;
            }
            steady += n;
            hit += n > 0;
            most = std::max(most, n);
        }
        state.counters["steady_allocs"] = double(steady);
        state.counters["steady_frames_hit"] = double(hit);
        state.counters["max_per_frame"] = double(most);
        state.counters["warm_allocs"] = double(warmAllocs);
        state.counters["steady_frames"] = double(frames - warm);
    }
}

const int registered = realbench::RegisterPerLevel("BM_LevelAllocations", BM_LevelAllocations);

}  // namespace

BENCHMARK_MAIN();
