// The web build's fill figure: the canvas painter (platform/web/CanvasPainter, what the page
// draws with) paints a frame of each real scene, as bench_frames takes them (a screen 2.5 s in;
// a level at its frame with the most draw commands, its death screen, its pause menu), into a
// sink that only adds up the pixels each canvas call covers, cut to the clip: the clear the
// whole output, a rectangle its box, a polygon or ring its area, an image its box (turned), a
// line of text its width (half an em a character) by its size. Over the output's pixels: the
// frame's overdraw in the browser (goal: at most 2.5). The output is the page's canvas at a
// 360 x 640 viewport and pixel ratio 2. Painted as the page paints (what opaque rectangles write
// over left out) and with everything painted (`whole_overdraw`, as the page did before); and
// what the page writes for the frame after (`next_overdraw`: 0 when the canvas keeps the
// frame, less than a whole frame when it paints only where a few small things changed).
//
//   bench_canvas_fill      counters: overdraw, whole_overdraw, next_overdraw, calls
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "RealScenes.h"
#include "platform/render/ShapeGeometry.h"
#include "platform/web/CanvasPainter.h"

namespace {

using realbench::Moment;

// The part of a convex polygon inside a box (Sutherland-Hodgman, one side at a time).
void ClipToBox(std::span<const platform::Vec2> in, const platform::ScreenBox& box,
               std::vector<platform::Vec2>& out) {
    std::vector<platform::Vec2> from(in.begin(), in.end());
    const float x1 = box.x + box.w, y1 = box.y + box.h;
    // Each side as: how far inside a point is (>= 0 inside).
    const std::array<std::function<float(platform::Vec2)>, 4> sides = {
        [&](platform::Vec2 p) { return p.x - box.x; }, [&](platform::Vec2 p) { return x1 - p.x; },
        [&](platform::Vec2 p) { return p.y - box.y; }, [&](platform::Vec2 p) { return y1 - p.y; }};
    for (const auto& inside : sides) {
        out.clear();
        for (std::size_t i = 0; i < from.size(); ++i) {
            const platform::Vec2 u = from[i], v = from[(i + 1) % from.size()];
            const float du = inside(u), dv = inside(v);
            if (du >= 0) out.push_back(u);
            if ((du >= 0) != (dv >= 0)) {
                const float t = du / (du - dv);
                out.push_back({u.x + (v.x - u.x) * t, u.y + (v.y - u.y) * t});
            }
        }
        from = out;
    }
}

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
    CoverageSink(int w, int h) : w_(w), h_(h), clip_{0, 0, float(w), float(h)} {}
    double pixels = 0;
    long calls = 0;

    void Clear(platform::Color) override { Add(double(w_) * h_); }
    void Clip(const platform::ScreenBox& box) override {
        clips_.push_back(clip_);
        if (!platform::Overlap(clip_, box, clip_)) clip_ = {0, 0, 0, 0};
    }
    void Unclip() override {
        clip_ = clips_.back();
        clips_.pop_back();
    }
    void FillRect(const platform::ScreenBox& b, platform::Color) override {
        const float x0 = std::max(b.x, clip_.x), y0 = std::max(b.y, clip_.y);
        const float x1 = std::min(b.x + b.w, clip_.x + clip_.w);
        const float y1 = std::min(b.y + b.h, clip_.y + clip_.h);
        Add(x1 > x0 && y1 > y0 ? double(x1 - x0) * (y1 - y0) : 0.0);
    }
    void FillPolygon(std::span<const platform::Vec2> p, platform::Color) override { Add(Seen(p)); }
    void FillRing(std::span<const platform::Vec2> outer, std::span<const platform::Vec2> inner,
                  platform::Color) override {
        Add(Seen(outer) - Seen(inner));
    }
    void DefineImage(std::uint32_t, int, int, std::span<const std::uint8_t>) override {}
    void ForgetImage(std::uint32_t) override {}
    void DrawImage(std::uint32_t, platform::Vec2 centre, platform::Vec2 size, float degrees,
                   platform::Color) override {
        platform::RectPolygon(centre, {std::abs(size.x), std::abs(size.y)}, degrees, box_);
        Add(Seen(box_));
    }
    void FillText(std::string_view line, int px, platform::Vec2 at, float degrees,
                  platform::Vec2 pivot, platform::Color) override {
        const float w = MeasureText(line, px);
        box_.clear();
        for (platform::Vec2 p :
             {at, platform::Vec2{at.x + w, at.y}, platform::Vec2{at.x + w, at.y + float(px)},
              platform::Vec2{at.x, at.y + float(px)}})
            box_.push_back(platform::RotateOnScreen(p, pivot, degrees));
        Add(Seen(box_));
    }
    float MeasureText(std::string_view line, int px) override {
        return 0.5f * float(px) * float(line.size());
    }
    float LineAdvance(int px) override { return 1.2f * float(px); }
    float LineHeight(int px) override { return float(px); }

private:
    double Seen(std::span<const platform::Vec2> p) {
        ClipToBox(p, clip_, seen_);
        return PolygonArea(seen_);
    }
    void Add(double n) {
        pixels += n;
        ++calls;
    }
    int w_, h_;
    platform::ScreenBox clip_;
    std::vector<platform::ScreenBox> clips_;  // nested
    std::vector<platform::Vec2> box_, seen_;
};

void BM_CanvasFill(benchmark::State& state, std::string scene, Moment moment, int frames) {
    realbench::Play play(scene);
    play.Frames(frames - play.frame());
    realbench::PlayTo(play, moment);
    constexpr int kW = 720, kH = 1280;
    const platform::Viewport viewport = platform::Viewport::Fit(kW, kH);
    platform::DrawList list, next;
    platform::BuildDrawList(play.world(), list);
    play.Frame();
    platform::BuildDrawList(play.world(), next);
    for (auto _ : state) {
        for (bool cull : {true, false}) {
            CoverageSink sink(kW, kH);
            platform::CanvasPainter painter(sink);
            painter.SetCullHidden(cull);
            painter.Paint(list, viewport);
            state.counters[cull ? "overdraw" : "whole_overdraw"] = sink.pixels / (double(kW) * kH);
            if (cull) state.counters["calls"] = double(sink.calls);
        }
        // What the page writes for the frame after: nothing when it is the same picture, only
        // where it changed when a few small things did, else all of it.
        CoverageSink sink(kW, kH);
        platform::CanvasPainter painter(sink);
        painter.Paint(list, viewport);
        sink.pixels = 0;
        if (!next.SameDrawing(list) && !painter.PaintChanges(next, list, viewport))
            painter.Paint(next, viewport);
        state.counters["next_overdraw"] = sink.pixels / (double(kW) * kH);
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
