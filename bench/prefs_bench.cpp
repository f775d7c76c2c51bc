// What durability costs: one FilePrefs::SetInt (write a temporary file, fsync, link the backup,
// rename, fsync the directory) on this machine's disk, against a Get and a set that changes
// nothing. Target: a set under 5 ms.
//
// The store lives in a fresh directory under PREFS_BENCH_DIR, or else the current directory (run
// it from the build directory, on the real disk: a tmpfs makes fsync free and the number
// meaningless; the label shows the file system).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "BenchDir.h"
#include "platform/prefs/FilePrefs.h"

namespace {

using platform::FilePrefs;

// A store like the game's: records for a few levels, unlocks, settings.
class Store {
public:
    Store() : prefs_(std::make_unique<FilePrefs>(dir_ / "prefs.json")) {
        for (int l = 1; l <= 10; ++l) {
            const std::string lvl = "Lvl" + std::to_string(l);
            prefs_->SetInt(lvl + "SegRecord", 10 * l);
            prefs_->SetInt(lvl + "MsRecord", 61000 + l);
            prefs_->SetInt(lvl + "Unlocked", 1);
        }
        for (int a = 1; a <= 8; ++a) prefs_->SetInt("Achievement" + std::to_string(a), a % 2);
        prefs_->SetInt("Language", 1);
        prefs_->SetInt("Tutorial", 1);
        prefs_->SetInt("FirstTimePlaying", 0);
        prefs_->SetFloat("MusicVolume", 0.8f);
        prefs_->SetFloat("SfxVolume", 1.0f);
    }
    FilePrefs& prefs() { return *prefs_; }
    std::string Label() const { return dir_.Label(); }

private:
    BenchDir dir_;  // outlives the store, which closes its directory first
    std::unique_ptr<FilePrefs> prefs_;
};

void BM_SetInt(benchmark::State& state) {
    Store s;
    std::int32_t v = 0;
    for (auto _ : state) s.prefs().SetInt("Lvl3SegRecord", ++v);  // a new value: a real write
    if (!s.prefs().Saved()) state.SkipWithError("a write failed");
    state.SetLabel(s.Label());
}
BENCHMARK(BM_SetInt)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(2.0);

void BM_SetFloat(benchmark::State& state) {
    Store s;
    float v = 0.0f;
    for (auto _ : state) s.prefs().SetFloat("MusicVolume", v += 0.001f);
    state.SetLabel(s.Label());
}
BENCHMARK(BM_SetFloat)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(1.0);

void BM_SetIntUnchanged(benchmark::State& state) {
    Store s;
    for (auto _ : state) s.prefs().SetInt("Lvl3SegRecord", 30);  // already stored: no write
    state.SetLabel(s.Label());
}
BENCHMARK(BM_SetIntUnchanged)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_GetInt(benchmark::State& state) {
    Store s;
    for (auto _ : state) benchmark::DoNotOptimize(s.prefs().GetInt("Lvl7MsRecord"));
}
BENCHMARK(BM_GetInt)->Unit(benchmark::kMicrosecond);

void BM_GetFloat(benchmark::State& state) {
    Store s;
    for (auto _ : state) benchmark::DoNotOptimize(s.prefs().GetFloat("SfxVolume"));
}
BENCHMARK(BM_GetFloat)->Unit(benchmark::kMicrosecond);

// Opening the store at start-up: read and parse the file.
void BM_Load(benchmark::State& state) {
    Store s;
    for (auto _ : state) {
        FilePrefs p(s.prefs().Path());
        benchmark::DoNotOptimize(p.GetInt("Language"));
    }
}
BENCHMARK(BM_Load)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
