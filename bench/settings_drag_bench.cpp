// A finger dragging the settings screen's music bar, moving every frame, so every frame stores a
// new volume: the whole frame (input, the slider, the store, the sample) with the game's store
// (WriteBehindPrefs) on this disk, against the same drag on FilePrefs alone (every set written
// before it returns) and on the in-memory store. Target: no frame of the drag with the game's
// store over half of the 16.7 ms frame, so a drag never stutters, even on a busy machine.
//
// One iteration is one frame of each, back to back, so all see the same machine load. The
// counters give the median, the 99th percentile and the worst frame of each, in milliseconds,
// and `game_on_disk` whether the drag's last value was on disk after the flush at its end. Run
// from the build directory (see BenchDir.h for where the stores live and why).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "BenchDir.h"
#include "app/GameRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/FilePrefs.h"
#include "platform/prefs/WriteBehindPrefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Slider.h"

namespace {

using namespace platform;

// The settings screen, opened and settled, with a finger held on its music bar.
class DragScreen {
public:
    explicit DragScreen(PrefStore* store) : engine_(Options(store)) {
        PrefStore& p = engine_.prefs();
        p.SetInt("FirstTimePlaying", 1);
        p.SetInt("Lvl1Unlocked", 1);
        p.SetFloat("MusicVolume", 0.5f);
        p.SetFloat("SfxVolume", 1.0f);
        engine_.world().LoadSceneNow("Settings");
        engine_.RunSeconds(1);  // the transition has opened
        Object* bar = engine_.world().FindPath("Canvas/MusicBar");
        if (!bar || !(bar_ = bar->Get<Slider>())) std::abort();
        const auto at = PlaceOnCanvas(*bar);
        centre_ = at->position;
        width_ = bar_->size.x * at->scale.x;
        Touch(InputEvent::Type::PointerDown);
        engine_.Step(1);
    }

    // The finger sweeps the bar end to end and back, about 8 reference pixels a frame.
    void Frame() {
        phase_ += 0.01;
        Touch(InputEvent::Type::PointerMove);
        engine_.Step(1);
    }
    bool Dragging() const { return bar_->dragging(); }

private:
    static EngineOptions Options(PrefStore* store) {
        EngineOptions o;
        o.contentDir = LD_SOURCE_DIR "/content";
        o.prefs = store;
        o.registerGame = game::RegisterGameComponents;
        return o;
    }
    void Touch(InputEvent::Type type) {
        const double f = 0.05 + 0.9 * (0.5 - 0.5 * std::cos(phase_));
        InputEvent e{};
        e.type = type;
        e.finger = 1;
        e.x = (centre_.x - width_ / 2 + float(f) * width_) / kCanvasWidth + 0.5f;
        e.y = 0.5f - centre_.y / kCanvasHeight;
        engine_.world().input().push_back(e);
    }

    Engine engine_;
    Slider* bar_ = nullptr;
    Vec2 centre_;
    float width_ = 0;
    double phase_ = 0;
};

struct Spread {
    double median, p99, worst;
};

Spread SpreadOf(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) { return ms[std::size_t(q * double(ms.size() - 1))]; };
    return {at(0.5), at(0.99), ms.back()};
}

void BM_SettingsDragFrame(benchmark::State& state) {
    BenchDir gameDir, fileDir;
    WriteBehindPrefs game(gameDir / "prefs.json");
    FilePrefs file(fileDir / "prefs.json");
    DragScreen onGame(&game), onFile(&file), inMemory(nullptr);
    std::vector<double> gameMs, fileMs, memoryMs;
    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count();
    };
    for (auto _ : state) {
        const auto t0 = Clock::now();
        inMemory.Frame();
        const auto t1 = Clock::now();
        onFile.Frame();
        const auto t2 = Clock::now();
        onGame.Frame();
        const auto t3 = Clock::now();
        memoryMs.push_back(ms(t1 - t0));
        fileMs.push_back(ms(t2 - t1));
        gameMs.push_back(ms(t3 - t2));
    }
    const float last = game.GetFloat("MusicVolume");
    const bool flushed = game.Flush();
    const bool onDisk = FilePrefs(gameDir / "prefs.json").GetFloat("MusicVolume") == last;
    if (!flushed || !file.Saved() || !onGame.Dragging())
        state.SkipWithError("the drag did not store");
    const Spread g = SpreadOf(gameMs), f = SpreadOf(fileMs), m = SpreadOf(memoryMs);
    state.counters["game_median_ms"] = g.median;
    state.counters["game_p99_ms"] = g.p99;
    state.counters["game_worst_ms"] = g.worst;
    state.counters["file_median_ms"] = f.median;
    state.counters["file_p99_ms"] = f.p99;
    state.counters["file_worst_ms"] = f.worst;
    state.counters["memory_median_ms"] = m.median;
    state.counters["memory_worst_ms"] = m.worst;
    state.counters["game_on_disk"] = onDisk ? 1 : 0;
    state.SetLabel(gameDir.Label());
}
// A minute of dragging at 60 frames a second.
BENCHMARK(BM_SettingsDragFrame)->Iterations(3600)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
