// The draw list painted on a 2D canvas: bars cleared, the game area clipped, both spaces mapped
// to output pixels as the SDL renderer maps them, text laid out by the canvas's own metrics, and
// pixel art handed over once per grid and forgotten when the grid goes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/web/CanvasPainter.h"

namespace {

using namespace platform;

// Records each call as a line of text; text is 10 px wide per character, 20 px a line.
struct Recorder final : CanvasSink {
    std::vector<std::string> calls;
    std::vector<std::uint32_t> defined, forgotten;
    void Add(std::string s) { calls.push_back(std::move(s)); }
    static std::string P(Vec2 p) {
        return std::to_string(int(p.x)) + "," + std::to_string(int(p.y));
    }

    void Clear(Color) override { Add("clear"); }
    void Clip(const ScreenBox& b) override { Add("clip " + P({b.x, b.y}) + " " + P({b.w, b.h})); }
    void Unclip() override { Add("unclip"); }
    void FillRect(const ScreenBox& b, Color) override {
        Add("rect " + P({b.x, b.y}) + " " + P({b.w, b.h}));
    }
    void FillPolygon(std::span<const Vec2> p, Color) override {
        Add("polygon " + std::to_string(p.size()));
    }
    void FillRing(std::span<const Vec2> o, std::span<const Vec2>, Color) override {
        Add("ring " + std::to_string(o.size()));
    }
    void DefineImage(std::uint32_t id, int w, int h, std::span<const std::uint8_t> rgba) override {
        defined.push_back(id);
        EXPECT_EQ(rgba.size(), std::size_t(w * h * 4));
    }
    void ForgetImage(std::uint32_t id) override { forgotten.push_back(id); }
    void DrawImage(std::uint32_t id, Vec2 c, Vec2, float, Color) override {
        Add("image " + std::to_string(id) + " " + P(c));
    }
    void FillText(std::string_view line, int px, Vec2 at, float, Vec2, Color) override {
        Add("text '" + std::string(line) + "' " + std::to_string(px) + " " + P(at));
    }
    float MeasureText(std::string_view line, int) override { return 10.0f * float(line.size()); }
    float LineAdvance(int) override { return 20; }
    float LineHeight(int) override { return 20; }
};

std::shared_ptr<const PixelGrid> Grid() {
    auto g = std::make_shared<PixelGrid>();
    g->width = 2;
    g->height = 1;
    g->cells = {0, 1};
    g->palette = {Color::Red(), Color::Clear()};
    return g;
}

TEST(CanvasPainter, LetterboxesAndMapsBothSpaces) {
    Recorder r;
    CanvasPainter painter(r);
    DrawList list;
    list.AddRect(DrawSpace::Ui, {540, 960}, {1080, 1920}, Color::Blue());
    list.AddRect(DrawSpace::World, {0, 0}, {1, 1}, Color::Red());   // 96 canvas px a unit
    list.AddRect(DrawSpace::Ui, {0, 0}, {10, 10}, Color::Clear());  // invisible: not drawn
    // A page twice as wide as the game: bars of 540 output pixels each side at scale 0.5.
    painter.Paint(list, Viewport::Fit(1620, 960));
    const std::vector<std::string> want = {"clear", "clip 540,0 540,960", "rect 786,456 48,48",
                                           "rect 540,0 540,960", "unclip"};
    EXPECT_EQ(r.calls, want);
}

TEST(CanvasPainter, ShapesBecomePolygonsAndTurnedOutlinesRings) {
    Recorder r;
    CanvasPainter painter(r);
    DrawList list;
    list.AddRect(DrawSpace::Ui, {100, 100}, {50, 50}, Color::White()).Rotated(30);
    list.AddOutline(DrawSpace::Ui, {100, 100}, {50, 50}, 4, Color::White()).Rotated(30);
    list.AddOutline(DrawSpace::Ui, {100, 100}, {50, 50}, 4, Color::White());
    list.AddOutline(DrawSpace::Ui, {100, 100}, {50, 50}, 30, Color::White());  // all border
    list.AddTriangle(DrawSpace::Ui, {0, 0}, {10, 0}, {0, 10}, Color::White());
    painter.Paint(list, Viewport::Fit(1080, 1920));
    const std::vector<std::string> want = {"clear",  "clip 0,0 1080,1920", "polygon 4", "ring 4",
                                           "ring 4", "polygon 4",          "polygon 3", "unclip"};
    EXPECT_EQ(r.calls, want);
}

TEST(CanvasPainter, TextIsSplitWrappedAndAlignedByTheCanvasMetrics) {
    Recorder r;
    CanvasPainter painter(r);
    DrawList list;
    TextStyle wrapped;
    wrapped.fontSize = 20;
    wrapped.wrap = true;
    wrapped.hAlign = HAlign::Left;
    wrapped.vAlign = VAlign::Top;
    // A box 100 wide: "aaaa bbbb" is 90, "aaaa bbbb cc" would be 120.
    list.AddText(DrawSpace::Ui, "aaaa bbbb cc\r\nd", {50, 50}, {100, 100}, wrapped, Color::White());
    painter.Paint(list, Viewport::Fit(1080, 1920));
    const std::vector<std::string> want = {"clear",
                                           "clip 0,0 1080,1920",
                                           "text 'aaaa bbbb' 20 0,0",
                                           "text 'cc' 20 0,20",
                                           "text 'd' 20 0,40",
                                           "unclip"};
    EXPECT_EQ(r.calls, want);
}

TEST(CanvasPainter, PixelArtIsHandedOverOnceAndForgottenWithItsGrid) {
    Recorder r;
    CanvasPainter painter(r);
    painter.SetMaxIdleFrames(2);
    const Viewport v = Viewport::Fit(1080, 1920);
    const DrawList none;
    auto grid = Grid();
    {
        DrawList list;
        list.AddPixels(DrawSpace::Ui, {10, 10}, {20, 10}, grid);
        list.AddPixels(DrawSpace::Ui, {10, 10}, {20, 10}, grid);
        list.AddPixels(DrawSpace::Ui, {10, 10}, {20, 10}, grid).flat = true;  // its own image
        painter.Paint(list, v);
        painter.Paint(list, v);
    }
    EXPECT_EQ(r.defined, (std::vector<std::uint32_t>{1, 2}));
    EXPECT_EQ(painter.images(), 2u);
    for (int i = 0; i < 3; ++i) painter.Paint(none, v);  // unused for a while: forgotten
    EXPECT_EQ(r.forgotten, (std::vector<std::uint32_t>{1, 2}));

    {
        DrawList list;
        list.AddPixels(DrawSpace::Ui, {10, 10}, {20, 10}, grid);
        painter.Paint(list, v);
    }
    grid.reset();  // the art is gone: its image goes at the next paint
    painter.Paint(none, v);
    EXPECT_EQ(r.forgotten.back(), 3u);
    EXPECT_EQ(painter.images(), 0u);
}

}  // namespace
