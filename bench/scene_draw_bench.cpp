// The whole drawing path of a frame, scene to pixels: BuildDrawList over a loaded scene, then
// the offscreen SDL renderer, against the bare SDL program drawing 200 rectangles and 20 cached
// text lines (bench/extra/BareScene.h). Target: within 1.15 times the bare program.
//
// Each ratio benchmark alternates one bare frame and one engine frame per iteration and reports
// the ratio of their summed times, so both see the same machine load.
//   BM_SameFrameOverBare      the bare program's own frame as game objects (200 rect sprites,
//                             20 labels on a canvas): what the engine layers cost over SDL
//   BM_ShowcaseOverBare       the showcase scene (pixel art, particles, controls, rounded
//                             shapes) plus those 200 sprites and 20 labels: more drawing than
//                             the bare frame, shown for scale
//   BM_BuildDrawList          the render pass alone over the showcase scene
#include <benchmark/benchmark.h>

#include <string>

#include "Alternate.h"
#include "extra/BareScene.h"
#include "platform/engine/Engine.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderPass.h"
#include "platform/render/Sprite.h"
#include "platform/sdl/OffscreenRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"

namespace {

using namespace platform;

Color ToColor(SDL_Color c) {
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

EngineOptions Options() {
    EngineOptions o;
    o.contentDir = LD_SOURCE_DIR "/content";
    return o;
}

// Output pixels of the 1080 x 1920 frame to world units of the default camera (20 high).
Vec3 PixelToWorld(float x, float y) {
    return {(x - 540) / 96, (960 - y) / 96};
}

// The bare frame's 200 rectangles as world sprites and its 20 texts as labels on a canvas.
void AddBareFrame(World& world) {
    Object& field = world.CreateObject("BenchField");
    for (const bare::RectSpec& r : bare::Rects()) {
        Object& o = world.CreateObject("Box", &field);
        o.SetLocalPosition(PixelToWorld(r.rect.x + r.rect.w * 0.5f, r.rect.y + r.rect.h * 0.5f));
        auto& s = o.Add<Sprite>();
        s.size = {r.rect.w / 96.0f, r.rect.h / 96.0f};
        s.color = ToColor(r.color);
    }
    Object* canvas = world.Find("Canvas");
    if (!canvas) {
        canvas = &world.CreateObject("Canvas");
        canvas->Add<Canvas>();
    }
    for (const bare::TextSpec& t : bare::Texts()) {
        Object& o = world.CreateObject("Score", canvas);
        o.SetLocalPosition(Vec3{t.x + 400.0f - 540, 960 - (t.y + 40.0f)});
        auto& l = o.Add<Label>();
        l.SetText(t.text);
        l.fontSize = bare::kFontPx;
        l.align = TextAlign::Left;
        l.size = {800, 80};
        l.color = ToColor(t.color);
        l.order = 50;
    }
}

class EngineFrame {
public:
    explicit EngineFrame(bool showcase) : out_(bare::kWidth, bare::kHeight) {
        World& w = engine_.world();
        if (showcase) w.LoadSceneNow("Showcase");
        AddBareFrame(w);
        engine_.Step(2);  // everything started, particles flowing
    }
    void Frame() {
        engine_.Step(1);
        BuildDrawList(engine_.world(), list_);
        out_.Render(list_);
    }
    void BuildOnly() { BuildDrawList(engine_.world(), list_); }
    std::size_t commands() const { return list_.size(); }

private:
    Engine engine_{Options()};
    OffscreenRenderer out_;
    DrawList list_;
};

void CompareWithBare(benchmark::State& state, bool showcase) {
    bare::Scene bareScene(DefaultFontFile().c_str());
    EngineFrame engineScene(showcase);
    TimeAlternating(state, bareScene, engineScene);
    state.counters["commands"] = double(engineScene.commands());
}

void BM_SameFrameOverBare(benchmark::State& state) {
    CompareWithBare(state, false);
}
BENCHMARK(BM_SameFrameOverBare)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_ShowcaseOverBare(benchmark::State& state) {
    CompareWithBare(state, true);
}
BENCHMARK(BM_ShowcaseOverBare)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_BuildDrawList(benchmark::State& state) {
    EngineFrame scene(true);
    for (auto _ : state) {
        scene.BuildOnly();
        benchmark::ClobberMemory();
    }
    state.counters["commands"] = double(scene.commands());
}
BENCHMARK(BM_BuildDrawList)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
