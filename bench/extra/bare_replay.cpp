// A recorded frame (bench_frames writes them to frames/*.calls) replayed by a bare SDL2 program
// on SDL's software renderer, with no engine code linked (the rectangles the engine wrote into
// its surface itself written into this one by the same loops): microseconds per frame.
//   bare_replay "frames/Nivel 1 heaviest.calls"
#include <benchmark/benchmark.h>

#include "CallLog.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        const std::string path = argv[i];
        benchmark::RegisterBenchmark(("BM_Replay/" + path).c_str(), [path](
                                                                        benchmark::State& state) {
            const calllog::Recording rec = calllog::Load(path);
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, rec.width, rec.height, 32,
                                                            SDL_PIXELFORMAT_ARGB8888);
            SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
            {
                calllog::Replay replay(rec, r, calllog::Sdl::Direct(), s);
                for (auto _ : state) replay.Frame();
            }
            SDL_DestroyRenderer(r);
            SDL_FreeSurface(s);
        })->Unit(benchmark::kMicrosecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
