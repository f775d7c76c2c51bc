// The baseline on its own: a bare SDL2 program, no engine code linked, drawing the benchmark
// frame offscreen. Reports microseconds per frame.
#include <benchmark/benchmark.h>

#include "BareScene.h"

static void BM_BareSdlFrame(benchmark::State& state) {
    bare::Scene scene(LD_FONT_FILE);
    for (auto _ : state) {
        scene.Frame();
        benchmark::DoNotOptimize(scene.surface()->pixels);
    }
}
BENCHMARK(BM_BareSdlFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
