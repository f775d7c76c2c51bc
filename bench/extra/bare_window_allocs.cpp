// What the display stack alone takes from the heap each frame: a bare SDL2 program, no engine
// code, in a 540 x 960 window with the renderer SDL picks (vsync asked for, as the game's window
// asks), drawing a clear and one rectangle and presenting, 60 frames a second for
// LD_BENCH_SECONDS (10). It counts calls to malloc and its kin on every thread after the first
// second, as bench_window counts the game's (tests/support/MallocCount.h), and prints them per
// frame; LD_BENCH_ALLOC_STACKS=1 writes the stack of each to standard error. SDL's own variables
// (SDL_RENDER_DRIVER, SDL_RENDER_BATCHING, SDL_FRAMEBUFFER_ACCELERATION) choose as in any SDL
// program.
//   Xvfb :97 -screen 0 1080x1920x24 & DISPLAY=:97 SDL_VIDEODRIVER=x11 bare_window_allocs
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "../Env.h"
#include "MallocCount.h"

namespace {

int Seconds() {
    const int s = benchenv::Int("LD_BENCH_SECONDS", 10);
    return s > 1 ? s : 10;
}

bool Stacks() {
    return benchenv::Is("LD_BENCH_ALLOC_STACKS", "1");
}

}  // namespace

int main() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540,
                                     960, SDL_WINDOW_SHOWN);
    SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_PRESENTVSYNC) : nullptr;
    if (!r) return 1;
    constexpr int kFps = 60;
    const int frames = Seconds() * kFps;
    const auto tick = std::chrono::microseconds(16667);
    auto next = std::chrono::steady_clock::now();
    malloc_count::Span span;
    for (int i = 0; i < frames; ++i) {
        if (i == kFps) span.Start(Stacks());
        for (SDL_Event e; SDL_PollEvent(&e);) {
        }
        SDL_SetRenderDrawColor(r, 11, 15, 42, 255);
        SDL_RenderClear(r);
        SDL_SetRenderDrawColor(r, 255, 255, 255, 255);
        const SDL_Rect box{40, 40 + i % 600, 200, 48};  // moving, so every frame differs
        SDL_RenderFillRect(r, &box);
        SDL_RenderPresent(r);
        next += tick;
        std::this_thread::sleep_until(next);
    }
    const long long allocs = span.Stop();
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    const int counted = frames - kFps;
    std::printf("renderer %s frames %d allocs_after_1s %lld per_frame %.2f\n", info.name, counted,
                allocs, double(allocs) / counted);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}
