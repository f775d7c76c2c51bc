// A frame of level 1 on the desktop, from the game's frame to pixels: World::Frame at 60 Hz,
// the render pass and the SDL renderer (software, offscreen) at a phone's 720 x 1280 pixels.
// It is the desktop figure beside the web build's frame work in docs/benchmarks.md (there the
// canvas rasterises after the frame, in the browser). Counters: p50, p95, p99 in milliseconds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "app/GameRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderPass.h"
#include "platform/sdl/OffscreenRenderer.h"

namespace {

using namespace platform;

void BM_Level1Frame(benchmark::State& state) {
    EngineOptions o;
    o.contentDir = LD_SOURCE_DIR "/content";
    o.registerGame = game::RegisterGameComponents;
    Engine engine(std::move(o));
    engine.prefs().SetInt("Tutorial", 1);
    engine.world().LoadSceneNow("Nivel 1");
    engine.Step(1);
    // The runner out of harm's way: the whole run is play, as in the web benchmark.
    if (Object* runner = engine.world().Find("Personaje"))
        if (auto* c = runner->Get<Collider>()) c->SetEnabled(false);
    OffscreenRenderer out(720, 1280);
    DrawList list;
    std::vector<double> ms;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        engine.Step(1);
        BuildDrawList(engine.world(), list);
        out.Render(list);
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    auto at = [&](double p) { return ms[std::min(ms.size() - 1, std::size_t(p * ms.size()))]; };
    state.counters["p50_ms"] = at(0.50);
    state.counters["p95_ms"] = at(0.95);
    state.counters["p99_ms"] = at(0.99);
}
BENCHMARK(BM_Level1Frame)->Unit(benchmark::kMillisecond)->Iterations(1200);

}  // namespace

BENCHMARK_MAIN();
