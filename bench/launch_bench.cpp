// Launch to the first presented frame: the game (`lanedash --frames 1`, its window on SDL's
// video driver, a fresh save file) against bench/extra/bare_launch (SDL alone: window,
// renderer, a clear and a rectangle, one present) and bench/extra/bare_launch_font (the same
// with SDL_ttf setting a line in the game's font), each started as its own process, taking
// turns at going first. The time runs
// from spawning the process to its first SDL_RenderPresent, taken by bench/extra/present_probe
// loaded into both with LD_PRELOAD. Two sound set-ups for the game:
//   BM_Launch/dummy_audio   SDL_AUDIODRIVER=dummy: no device wanted, the game is silent at once
//   BM_Launch/no_device     ALSA with a device that cannot open (AUDIODEV names none): what a
//                           machine without a sound card does; the game says once that sound
//                           is off and goes on
// Counters: game_ms, bare_ms and font_ms (medians), ratio = game / bare (goal: at most 1.15 on
// the dummy video driver, 1.05 on X11), ratio_font = game / font.
//
//   SDL_VIDEODRIVER=dummy taskset -c 2,3 bench_launch
//   SDL_VIDEODRIVER=x11 DISPLAY=:99 taskset -c 2,3 bench_launch   # an Xvfb on :99
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Spread.h"

extern char** environ;

namespace {

long long NowNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Milliseconds from spawn to first present, or a negative number if it never presented.
double LaunchMs(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv) {
    const std::string probeOut =
        (std::filesystem::temp_directory_path() / ("ld-present-" + std::to_string(getpid())))
            .string();
    std::filesystem::remove(probeOut);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string kv = *e;
        if (kv.rfind("SDL_AUDIODRIVER=", 0) == 0 || kv.rfind("AUDIODEV=", 0) == 0) continue;
        env.push_back(kv);
    }
    env.push_back("LD_PRELOAD=" LD_PRESENT_PROBE);
    env.push_back("LD_PRESENT_PROBE_OUT=" + probeOut);
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> cargv, cenv;
    for (const auto& a : argv) cargv.push_back(const_cast<char*>(a.c_str()));
    cargv.push_back(nullptr);
    for (const auto& e : env) cenv.push_back(const_cast<char*>(e.c_str()));
    cenv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    const long long t0 = NowNs();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, cargv[0], &quiet, nullptr, cargv.data(), cenv.data());
    posix_spawn_file_actions_destroy(&quiet);
    if (rc != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    std::ifstream in(probeOut);
    long long t1 = 0;
    if (!(in >> t1)) return -1;
    std::filesystem::remove(probeOut);
    return double(t1 - t0) / 1e6;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BM_Launch(benchmark::State& state, std::vector<std::string> audioEnv) {
    const std::string prefs =
        (std::filesystem::temp_directory_path() / ("ld-launch-prefs-" + std::to_string(getpid())))
            .string();
    const std::vector<std::vector<std::string>> programs = {
        {LD_GAME, "--frames", "1", "--prefs", prefs}, {LD_BARE_LAUNCH}, {LD_BARE_LAUNCH_FONT}};
    std::vector<std::vector<double>> ms(programs.size());
    std::size_t first = 0;
    for (auto _ : state) {
        for (std::size_t k = 0; k < programs.size(); ++k) {
            const std::size_t p = (first + k) % programs.size();
            std::filesystem::remove(prefs);  // every launch a first one
            ms[p].push_back(LaunchMs(programs[p], audioEnv));
        }
        first = (first + 1) % programs.size();
    }
    std::filesystem::remove(prefs);
    std::filesystem::remove(prefs + ".bak");
    for (const auto& v : ms)
        if (*std::min_element(v.begin(), v.end()) < 0) {
            state.SkipWithError("a program did not present a frame (SDL_VIDEODRIVER?)");
            return;
        }
    const double game = Median(ms[0]), bare = Median(ms[1]), font = Median(ms[2]);
    state.counters["game_ms"] = game;
    state.counters["bare_ms"] = bare;
    state.counters["font_ms"] = font;
    state.counters["ratio"] = game / bare;
    state.counters["ratio_font"] = game / font;
}

const int registered = [] {
    benchmark::RegisterBenchmark("BM_Launch/dummy_audio", BM_Launch,
                                 std::vector<std::string>{"SDL_AUDIODRIVER=dummy"})
        ->Iterations(30)
        ->Unit(benchmark::kMillisecond)
        ->Apply(WithSpread);
    benchmark::RegisterBenchmark(
        "BM_Launch/no_device", BM_Launch,
        std::vector<std::string>{"SDL_AUDIODRIVER=alsa", "AUDIODEV=ld-no-such-device"})
        ->Iterations(30)
        ->Unit(benchmark::kMillisecond)
        ->Apply(WithSpread);
    return 0;
}();

}  // namespace

BENCHMARK_MAIN();
