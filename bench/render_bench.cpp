// The engine's renderer against a hand-written SDL program drawing the same frame (200
// rectangles, 20 cached text lines, 1080 x 1920, software renderer, offscreen). The target:
// the engine path within 1.15 times the bare one.
//
// BM_EngineOverBare alternates one bare frame and one engine frame per iteration and reports
// the ratio of their summed times: both see the same machine load, which on a shared machine
// matters more than any single timing.
#include <benchmark/benchmark.h>

#include "Alternate.h"
#include "extra/BareScene.h"
#include "platform/sdl/OffscreenRenderer.h"

namespace {

using namespace platform;

Color ToColor(SDL_Color c) {
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

// The same frame as bare::Scene, as the game's components would describe it: rebuilt every
// frame into a draw list, then drawn.
class EngineScene {
public:
    EngineScene()
        : out_(bare::kWidth, bare::kHeight), rects_(bare::Rects()), texts_(bare::Texts()) {}

    void Frame() {
        list_.Clear();
        list_.SetBackground(ToColor(bare::kField));
        for (const bare::RectSpec& s : rects_) {
            const SDL_Rect& r = s.rect;
            list_.AddRect(DrawSpace::Ui, {r.x + r.w * 0.5f, r.y + r.h * 0.5f},
                          {float(r.w), float(r.h)}, ToColor(s.color));
        }
        const TextStyle style{float(bare::kFontPx), HAlign::Left, VAlign::Top};
        for (const bare::TextSpec& t : texts_)
            list_.AddText(DrawSpace::Ui, t.text, {t.x + 400.0f, t.y + 40.0f}, {800, 80}, style,
                          ToColor(t.color));
        out_.Render(list_);
    }

    OffscreenRenderer& output() { return out_; }

private:
    OffscreenRenderer out_;
    std::vector<bare::RectSpec> rects_;
    std::vector<bare::TextSpec> texts_;
    DrawList list_;
};

void BM_BareSdlFrame(benchmark::State& state) {
    bare::Scene scene(DefaultFontFile().c_str());
    for (auto _ : state) {
        scene.Frame();
        benchmark::DoNotOptimize(scene.surface()->pixels);
    }
}
BENCHMARK(BM_BareSdlFrame)->Unit(benchmark::kMicrosecond);

void BM_EngineFrame(benchmark::State& state) {
    EngineScene scene;
    for (auto _ : state) scene.Frame();
    state.counters["glyphs_rasterised"] =
        double(const_cast<OffscreenRenderer&>(scene.output()).textCache().stats().glyphsRasterised);
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

void BM_EngineOverBare(benchmark::State& state) {
    bare::Scene bareScene(DefaultFontFile().c_str());
    EngineScene engineScene;
    TimeAlternating(state, bareScene, engineScene);
}
BENCHMARK(BM_EngineOverBare)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// One 940 x 240 rounded panel (radius 44) at 1080 x 1920 on the software renderer, opaque or
// translucent, against the same frame without it: what a menu panel adds to a frame.
void BM_RoundedPanel(benchmark::State& state) {
    const bool translucent = state.range(0) != 0;
    OffscreenRenderer out(bare::kWidth, bare::kHeight);
    DrawList empty, panel;
    empty.SetBackground(ToColor(bare::kField));
    panel.SetBackground(ToColor(bare::kField));
    panel.AddRoundRect(
        DrawSpace::Ui, {540, 960}, {940, 240}, 44,
        translucent ? Color{0.04f, 0.06f, 0.16f, 0.95f} : Color{0.1f, 0.07f, 0.25f, 1});
    struct Draw {
        OffscreenRenderer& out;
        const DrawList& list;
        void Frame() { out.Render(list); }
    } without{out, empty}, with{out, panel};
    TimeAlternating(state, without, with);
    state.counters["panel_us"] = state.counters["engine_us"] - state.counters["bare_us"];
}
BENCHMARK(BM_RoundedPanel)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
