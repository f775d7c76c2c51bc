// CPU per second of play in a real window: what a player's battery pays. Each scene is played
// as bench/RealScenes.h plays it (a level dashing and untouchable; its death screen; its pause
// menu; a screen from its entry), one 60 Hz frame at a time, in the game's window
// (platform::SdlWindow, its own renderer, pacing and kept frames, as the desktop loop drives it),
// for LD_BENCH_SECONDS (30). Every SDL call of those frames is recorded (bench/FrameRecorder.h);
// then a bare SDL2 replay of the same calls, frame by frame, runs in the same window and
// renderer, presenting each frame the game presented and waiting out the others on the same
// 60 Hz cadence. Both are timed by the process's CPU time (every thread: a GL driver such as
// llvmpipe rasterises on threads of its own) over their wall time. Neither plays sound.
//
//   BM_WindowCpu/<frame>  counters: game_ms_per_s, bare_ms_per_s, ratio (goal: at most 1.2),
//                         kept (frames the window kept on screen rather than drew), overdraw
//                         (mean pixels written per drawn frame / window pixels), allocs_after_1s
//                         (calls to malloc and its kin, every thread, in the game's frames after
//                         its first second; goal 0; LD_BENCH_ALLOC_STACKS=1 prints the stack of
//                         each), bare_allocs_after_1s (the same in the bare replay's frames after
//                         its first second: what the display stack itself takes for the same
//                         calls; LD_BENCH_BARE_STACKS=1 adds its stacks)
//
// Needs a display: an Xvfb, with SDL's X11 driver (GL through Mesa's llvmpipe by default;
// SDL_RENDER_DRIVER=software for SDL's software renderer in the window's surface).
// LD_BENCH_KEEP=0 draws every frame, as the window did before it kept unchanged ones.
//   Xvfb :97 -screen 0 1080x1920x24 & DISPLAY=:97 SDL_VIDEODRIVER=x11 taskset -c 2,3 bench_window
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "Env.h"
#include "FrameRecorder.h"
#include "RealScenes.h"
#include "platform/render/RenderPass.h"
#include "platform/sdl/SdlWindow.h"
#include "support/MallocCount.h"

namespace {

using Clock = std::chrono::steady_clock;
using realbench::Moment;

double ProcessCpuMs() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(ru.ru_utime) + ms(ru.ru_stime);
}

int Frames() {
    const int s = benchenv::Int("LD_BENCH_SECONDS", 30);
    return (s > 0 ? s : 30) * realbench::kFps;
}

// LD_BENCH_ALLOC_STACKS=1: the stack of every allocation counted in allocs_after_1s, on
// standard error.
bool AllocStacks() {
    return benchenv::Is("LD_BENCH_ALLOC_STACKS", "1");
}

// LD_BENCH_ALLOC_STACKS=1 with LD_BENCH_BARE_STACKS=1: the bare replay's stacks too, after the
// game's (each run's stacks follow its own "allocation:" lines in order).
bool BareStacks() {
    return benchenv::Is("LD_BENCH_BARE_STACKS", "1");
}

bool Keep() {
    return !benchenv::Is("LD_BENCH_KEEP", "0");
}

// CPU milliseconds per second of wall time while `frame(i)` runs for each of `n` frames.
template <class Fn>
double CpuPerSecond(int n, Fn&& frame) {
    const double c0 = ProcessCpuMs();
    const auto t0 = Clock::now();
    for (int i = 0; i < n; ++i) frame(i);
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    return (ProcessCpuMs() - c0) / wall;
}

struct Shot {
    std::string scene;
    Moment moment;
    std::string Name() const {
        switch (moment) {
            case Moment::Death:
                return scene + " death";
            case Moment::Pause:
                return scene + " pause";
            default:
                return scene;
        }
    }
};

// The scene played to its shot in `window`, then `n` frames of it as the desktop loop runs them.
class WindowRun {
public:
    WindowRun(const Shot& shot, platform::SdlWindow& window) : play_(shot.scene), window_(window) {
        realbench::PlayTo(play_, shot.moment);
    }
    void Frame() {
        window_.PollEvents(ignored_);  // the display's events are not the player's
        play_.Frame();
        if (Keep()) {
            platform::BuildDrawList(play_.world(), window_.NextList());
            window_.PresentNext();
        } else {
            platform::BuildDrawList(play_.world(), always_);
            window_.Present(always_);
        }
    }

private:
    realbench::Play play_;
    platform::SdlWindow& window_;
    platform::DrawList always_;
    platform::InputQueue ignored_;
};

// The calls of the shot's frames, from a run of its own in a window of its own: the run timed
// after it pays nothing for the recording. The scene plays the same frames each time.
calllog::Recording Record(const Shot& shot, int n, int& w, int& h) {
    platform::SdlWindow window;
    recorder::RecordDirect(window.renderer());
    WindowRun run(shot, window);
    SDL_GetRendererOutputSize(SDL_GetRenderer(window.native()), &w, &h);
    recorder::Begin(w, h);
    for (int i = 0; i < n; ++i) {
        run.Frame();
        recorder::NextFrame();
    }
    return recorder::End();
}

void BM_WindowCpu(benchmark::State& state, Shot shot) {
    const int n = Frames();
    for (auto _ : state) {
        int w = 0, h = 0;
        const calllog::Recording rec = Record(shot, n, w, h);
        platform::SdlWindow window;
        WindowRun run(shot, window);
        malloc_count::Span gameSpan;
        const double game = CpuPerSecond(n, [&](int i) {
            if (i == realbench::kFps) gameSpan.Start(AllocStacks());
            run.Frame();
        });
        const long long allocs = gameSpan.Stop();
        const long kept = window.framesKept();

        SDL_Renderer* native = SDL_GetRenderer(window.native());
        SDL_Surface* surface =
            platform::IsSoftwareRenderer(native) ? SDL_GetWindowSurface(window.native()) : nullptr;
        calllog::Replay bare(rec, native, recorder::Unwrapped(), surface);
        const auto tick = std::chrono::microseconds(16667);
        auto next = Clock::now();
        malloc_count::Span bareSpan;
        const double replay = CpuPerSecond(int(bare.Frames()), [&](int i) {
            if (i == realbench::kFps) {
                if (AllocStacks() && BareStacks()) std::fputs("bare replay:\n", stderr);
                bareSpan.Start(AllocStacks() && BareStacks());
            }
            SDL_PumpEvents();
            if (bare.Frame(std::size_t(i))) SDL_RenderPresent(native);
            next += tick;
            std::this_thread::sleep_until(next);
        });
        const long long bareAllocs = bareSpan.Stop();
        SDL_RendererInfo info{};
        if (SDL_GetRendererInfo(native, &info) == 0) state.SetLabel(info.name);
        state.counters["game_ms_per_s"] = game;
        state.counters["bare_ms_per_s"] = replay;
        state.counters["ratio"] = game / replay;
        state.counters["kept"] = double(kept);
        state.counters["allocs_after_1s"] = malloc_count::Available() ? double(allocs) : -1.0;
        state.counters["bare_allocs_after_1s"] =
            malloc_count::Available() ? double(bareAllocs) : -1.0;
        const double drawn = double(n - kept);
        state.counters["overdraw"] =
            drawn > 0 ? calllog::PixelsWritten(rec) / (drawn * double(w) * double(h)) : 0.0;
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (const std::string& scene : realbench::AllScenes()) {
        std::vector<Moment> moments{Moment::Screen};
        if (realbench::IsLevel(scene)) moments = {Moment::Screen, Moment::Death, Moment::Pause};
        for (Moment m : moments) {
            const Shot shot{scene, m};
            benchmark::RegisterBenchmark(("BM_WindowCpu/" + shot.Name()).c_str(), BM_WindowCpu,
                                         shot)
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond)
                ->Apply(WithSpread);
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
