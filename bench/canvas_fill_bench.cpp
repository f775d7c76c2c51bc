// The web build's fill figure: the canvas painter (platform/web/CanvasPainter, what the page
// draws with) paints a frame of each real scene, as bench_frames takes them (a screen 2.5 s in;
// a level at its frame with the most draw commands, its death screen, its pause menu), into a
// sink that only adds up the pixels each canvas call covers: the clear the whole output, a
// rectangle its box cut to the clip, a polygon or ring its area, an image its box, a line of
// text its width (half an em a character) by its size. Over the output's pixels: the frame's
// overdraw in the browser (goal: at most 2.5). The output is the page's canvas at a 360 x 640
// viewport and pixel ratio 2.
//
//   bench_canvas_fill      counters: overdraw, calls
#include <algorithm>
#include <cmath>

#include "RealScenes.h"
#include "platform/web/CanvasPainter.h"

namespace {

using realbench::Moment;

double PolygonArea(std::span<const platform::Vec2> p) {
    double a = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const platform::Vec2 u = p[i], v = p[(i + 1) % p.size()];
        a += double(u.x) * v.y - double(v.x) * u.y;
    }
    return std::abs(a) / 2;
}

class CoverageSink : public platform::CanvasSink {
public:
    CoverageSink(int w, int h) : w_(w), h_(h) { Unclip(); }
    double pixels = 0;
    long calls = 0;

    void Clear(platform::Color) override { Add(double(w_) * h_); }
    void Clip(const platform::ScreenBox& box) override { clip_ = box; }
    void Unclip() override { clip_ = {0, 0, float(w_), float(h_)}; }
    void FillRect(const platform::ScreenBox& b, platform::Color) override {
        const float x0 = std::max(b.x, clip_.x), y0 = std::max(b.y, clip_.y);
        const float x1 = std::min(b.x + b.w, clip_.x + clip_.w);
        const float y1 = std::min(b.y + b.h, clip_.y + clip_.h);
        Add(x1 > x0 && y1 > y0 ? double(x1 - x0) * (y1 - y0) : 0.0);
    }
    void FillPolygon(std::span<const platform::Vec2> p, platform::Color) override {
        Add(PolygonArea(p));
    }
    void FillRing(std::span<const platform::Vec2> outer, std::span<const platform::Vec2> inner,
                  platform::Color) override {
        Add(PolygonArea(outer) - PolygonArea(inner));
    }
    void DefineImage(std::uint32_t, int, int, std::span<const std::uint8_t>) override {}
    void ForgetImage(std::uint32_t) override {}
    void DrawImage(std::uint32_t, platform::Vec2, platform::Vec2 size, float,
                   platform::Color) override {
        Add(std::abs(double(size.x) * size.y));
    }
    void FillText(std::string_view line, int px, platform::Vec2, float, platform::Vec2,
                  platform::Color) override {
        Add(double(MeasureText(line, px)) * px);
    }
    float MeasureText(std::string_view line, int px) override {
        return 0.5f * float(px) * float(line.size());
    }
    float LineAdvance(int px) override { return 1.2f * float(px); }
    float LineHeight(int px) override { return float(px); }

private:
    void Add(double n) {
        pixels += n;
        ++calls;
    }
    int w_, h_;
    platform::ScreenBox clip_{};
};

void BM_CanvasFill(benchmark::State& state, std::string scene, Moment moment, int frames) {
    realbench::Play play(scene);
    play.Frames(frames - play.frame());
    realbench::PlayTo(play, moment);
    constexpr int kW = 720, kH = 1280;
    const platform::Viewport viewport = platform::Viewport::Fit(kW, kH);
    platform::DrawList list;
    platform::BuildDrawList(play.world(), list);
    for (auto _ : state) {
        CoverageSink sink(kW, kH);
        platform::CanvasPainter painter(sink);
        painter.Paint(list, viewport);
        state.counters["overdraw"] = sink.pixels / (double(kW) * kH);
        state.counters["calls"] = double(sink.calls);
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const int screen = int(realbench::kScreenSeconds * realbench::kFps);
    for (const std::string& scene : realbench::AllScenes()) {
        auto add = [&](const std::string& name, Moment m, int frames) {
            benchmark::RegisterBenchmark(("BM_CanvasFill/" + name).c_str(), BM_CanvasFill, scene, m,
                                         frames)
                ->Iterations(1);
        };
        if (!realbench::IsLevel(scene)) {
            add(scene, Moment::Screen, screen);
            continue;
        }
        add(scene + " heaviest", Moment::Heaviest, realbench::HeaviestFrame(scene));
        add(scene + " death", Moment::Death, 0);
        add(scene + " pause", Moment::Pause, 0);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
