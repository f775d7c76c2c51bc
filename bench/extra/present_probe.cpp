// Loaded into a program with LD_PRELOAD: at the first SDL_RenderPresent it writes the
// monotonic clock, in nanoseconds, to the file named by LD_PRESENT_PROBE_OUT, then presents as
// usual. bench_launch reads it to time launch to first presented frame.
#include <SDL.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
    using Present = void (*)(SDL_Renderer*);
    static Present real = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    static bool first = true;
    real(renderer);
    if (!first) return;
    first = false;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    if (const char* out = std::getenv("LD_PRESENT_PROBE_OUT")) {
        if (std::FILE* f = std::fopen(out, "w")) {
            std::fprintf(f, "%lld\n",
                         static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
            std::fclose(f);
        }
    }
}
