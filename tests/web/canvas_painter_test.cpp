// The draw list painted on a 2D canvas: bars cleared, the game area clipped, both spaces mapped
// to output pixels as the SDL renderer maps them, text laid out by the canvas's own metrics, and
// pixel art handed over once per grid and forgotten when the grid goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
    painter.SetCullHidden(false);  // the covered rectangle is painted, to see where it lands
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

// A canvas that smooths edges by coverage: a rectangle's by the exact area of each pixel it
// covers (its right and bottom at x + w and y + h in floats, as a canvas takes them), a polygon's
// by 4 x 4 samples a pixel; each call blended over what is there. Counts the pixels each call
// writes.
struct Raster final : CanvasSink {
    int w, h;
    std::vector<float> rgb;
    long written = 0;
    ScreenBox clip;
    std::vector<ScreenBox> clips;  // nested, each inside the one before
    Raster(int width, int height) : w(width), h(height), rgb(std::size_t(3 * w * h), -1.0f) {
        clip = {0, 0, float(w), float(h)};
    }

    void Blend(int x, int y, float cover, Color c) {
        if (cover <= 0) return;
        ++written;
        const float a = c.a * cover;
        float* p = &rgb[std::size_t(3 * (y * w + x))];
        for (float k : {c.r, c.g, c.b}) *p = *p * (1 - a) + k * a, ++p;
    }
    static float Across(float lo, float hi, int at) {
        return std::max(0.0f, std::min(hi, float(at + 1)) - std::max(lo, float(at)));
    }
    // Each pixel of the box's bounds, with how much of it the clip leaves.
    template <class F>
    void Pixels(float l, float t, float r, float b, F f) {
        for (int y = std::max(0, int(std::floor(t))); y < std::min(h, int(std::ceil(b))); ++y)
            for (int x = std::max(0, int(std::floor(l))); x < std::min(w, int(std::ceil(r))); ++x)
                f(x, y, Across(clip.x, clip.x + clip.w, x) * Across(clip.y, clip.y + clip.h, y));
    }
    static bool Inside(std::span<const Vec2> p, float x, float y) {
        bool neg = false, pos = false;
        for (std::size_t i = 0; i < p.size(); ++i) {
            const Vec2 u = p[i], v = p[(i + 1) % p.size()];
            const float cross = (v.x - u.x) * (y - u.y) - (v.y - u.y) * (x - u.x);
            neg |= cross<0, pos |= cross> 0;
        }
        return !(neg && pos);
    }
    template <class In>
    void Sampled(std::span<const Vec2> bounds, Color c, In in) {
        float l = 1e9f, t = 1e9f, r = -1e9f, b = -1e9f;
        for (Vec2 p : bounds)
            l = std::min(l, p.x), t = std::min(t, p.y), r = std::max(r, p.x), b = std::max(b, p.y);
        Pixels(l, t, r, b, [&](int x, int y, float clipped) {
            int hits = 0;
            for (int i = 0; i < 16; ++i)
                hits += in(float(x) + (i % 4 + 0.5f) / 4, float(y) + (i / 4 + 0.5f) / 4);
            Blend(x, y, clipped * float(hits) / 16, c);
        });
    }

    void Clear(Color c) override {
        const ScreenBox was = clip;
        clip = {0, 0, float(w), float(h)};
        FillRect(clip, c);
        clip = was;
    }
    void Clip(const ScreenBox& b) override {
        clips.push_back(clip);
        const float l = std::max(clip.x, b.x), t = std::max(clip.y, b.y);
        clip = {l, t, std::max(0.0f, std::min(clip.x + clip.w, b.x + b.w) - l),
                std::max(0.0f, std::min(clip.y + clip.h, b.y + b.h) - t)};
    }
    void Unclip() override {
        clip = clips.back();
        clips.pop_back();
    }
    void FillRect(const ScreenBox& b, Color c) override {
        const float r = b.x + b.w, bottom = b.y + b.h;
        Pixels(b.x, b.y, r, bottom, [&](int x, int y, float clipped) {
            Blend(x, y, clipped * Across(b.x, r, x) * Across(b.y, bottom, y), c);
        });
    }
    void FillPolygon(std::span<const Vec2> p, Color c) override {
        Sampled(p, c, [&](float x, float y) { return Inside(p, x, y); });
    }
    void FillRing(std::span<const Vec2> o, std::span<const Vec2> i, Color c) override {
        Sampled(o, c, [&](float x, float y) { return Inside(o, x, y) && !Inside(i, x, y); });
    }
    void DefineImage(std::uint32_t, int, int, std::span<const std::uint8_t>) override {}
    void ForgetImage(std::uint32_t) override {}
    void DrawImage(std::uint32_t, Vec2 c, Vec2 size, float, Color tint) override {
        FillRect({c.x - std::abs(size.x) / 2, c.y - std::abs(size.y) / 2, std::abs(size.x),
                  std::abs(size.y)},
                 tint);
    }
    void FillText(std::string_view line, int px, Vec2 at, float, Vec2, Color c) override {
        FillRect({at.x, at.y, MeasureText(line, px), float(px)}, c);
    }
    float MeasureText(std::string_view line, int px) override {
        return 0.5f * float(px) * float(line.size());
    }
    float LineAdvance(int px) override { return 1.2f * float(px); }
    float LineHeight(int px) override { return float(px); }
};

// A paused level, as the game draws one: three lanes over the background, a full-screen dim,
// an opaque rounded card and its translucent face, a title, a small opaque button, and a
// translucent bar across the card.
DrawList PausedLevel() {
    DrawList list;
    list.SetBackground(Color{0.05f, 0.05f, 0.1f, 1});
    for (float x : {180.0f, 540.0f, 900.0f})
        list.AddRect(DrawSpace::Ui, {x, 960}, {340, 1920}, Color{0.08f, 0.1f, 0.24f, 1}, -10);
    list.AddEllipse(DrawSpace::Ui, {540, 300}, {120, 120}, Color::Red(), -5);
    list.AddRect(DrawSpace::Ui, {540, 960}, {1080, 1920}, Color{0.02f, 0.03f, 0.1f, 0.6f}, 70);
    list.AddRoundRect(DrawSpace::Ui, {540, 820}, {820, 840}, 55, Color{0, 1, 1, 1}, 71);
    list.AddRoundRect(DrawSpace::Ui, {540, 820}, {800, 820}, 45, Color{0.04f, 0.06f, 0.16f, 0.94f},
                      72);
    list.AddRect(DrawSpace::Ui, {540, 900}, {1000, 60}, Color{1, 1, 1, 0.3f}, 73);
    list.AddText(DrawSpace::Ui, "Pausa", {540, 700}, {700, 200}, TextStyle{90}, Color::White(), 73);
    list.AddRect(DrawSpace::Ui, {540, 1500}, {200, 100}, Color::Green(), 74);
    return list;
}

// The list painted at w x h as the painter paints it and with nothing left out.
struct BothWays {
    Raster culled, whole;
    BothWays(const DrawList& list, int w, int h) : culled(w, h), whole(w, h) {
        CanvasPainter a(culled), b(whole);
        b.SetCullHidden(false);
        a.Paint(list, Viewport::Fit(w, h));
        b.Paint(list, Viewport::Fit(w, h));
    }
};

TEST(CanvasPainter, WhatOpaqueRectanglesWriteOverIsLeftOutAndThePictureIsTheSame) {
    // Output sizes that put the lanes', the card's and the game area's edges inside pixels.
    for (auto [w, h] : {std::pair{270, 480}, {253, 450}, {301, 450}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        const auto [culled, whole] = BothWays(PausedLevel(), w, h);
        EXPECT_TRUE(culled.rgb == whole.rgb);
        EXPECT_EQ(std::count(culled.rgb.begin(), culled.rgb.end(), -1.0f), 0);  // all written
        // The clear leaves most of the lanes, the dim and the lanes most of the card's face.
        EXPECT_LT(culled.written, whole.written - long(w) * h * 3 / 4);
    }
}

TEST(CanvasPainter, OnlyAnOpaqueUnturnedLargeRectangleHides) {
    // A dim, then a card over most of it; the card hides the dim but for one thing.
    const std::vector<std::pair<const char*, void (*)(DrawCommand&)>> cards = {
        {"hides", [](DrawCommand&) {}},
        {"translucent", [](DrawCommand& c) { c.color.a = 0.99f; }},
        {"turned", [](DrawCommand& c) { c.rotation = 5; }},
        {"small",
         [](DrawCommand& c) {
             c.size = Vec2{200, 200};
         }},
        {"an ellipse", [](DrawCommand& c) { c.shape = DrawShape::Ellipse; }},
    };
    constexpr int kW = 135, kH = 240;
    for (const auto& [what, make] : cards) {
        SCOPED_TRACE(what);
        DrawList list;
        list.AddRect(DrawSpace::Ui, {540, 960}, {1080, 1920}, Color{0, 0, 0, 0.6f}, 70);
        make(list.AddRect(DrawSpace::Ui, {540, 960}, {900, 1200}, Color::Green(), 71));
        const auto [culled, whole] = BothWays(list, kW, kH);
        EXPECT_TRUE(culled.rgb == whole.rgb);
        const long card = long(900 * 1200 / 64);  // at an eighth of the canvas
        if (std::string_view(what) == "hides")
            EXPECT_LT(culled.written, whole.written - card * 9 / 10);
        else
            EXPECT_EQ(culled.written, whole.written);
    }
}

TEST(CanvasPainter, AFrameWhereAFewSmallThingsChangedIsPaintedOnlyThere) {
    // The death screen: a level's lanes under a dim and a card, its border changing colour
    // frame by frame, two small marks beside it changing; and a small block moving in play.
    const auto dying = [](float shade, float blockY, float mark = 6) {
        DrawList list = PausedLevel();
        list.AddOutline(DrawSpace::Ui, {540, 960}, {1080, 1920}, 24, Color{shade, 0.4f, 0, 1}, -8);
        list.AddRect(DrawSpace::Ui, {180, blockY}, {150, 90}, Color::Blue(), -9);
        for (float y : {400.0f, 1400.0f})
            list.AddOutline(DrawSpace::Ui, {540, y}, {300, 90}, mark, Color::White(), 8);
        return list;
    };
    constexpr int kW = 135, kH = 240;
    const Viewport v = Viewport::Fit(kW, kH);
    const DrawList before = dying(0.5f, 300);
    struct Change {
        const char* what;
        float shade, blockY, mark;
    };
    for (const Change& c : {Change{"the border", 0.6f, 300, 6},
                            Change{"the block", 0.5f, 337.3f, 6}, Change{"all", 0.7f, 350, 9}}) {
        const char* what = c.what;
        const DrawList after = dying(c.shade, c.blockY, c.mark);
        SCOPED_TRACE(what);
        Raster parts(kW, kH), whole(kW, kH);
        CanvasPainter a(parts), b(whole);
        a.Paint(before, v);
        const long first = parts.written;
        ASSERT_TRUE(a.PaintChanges(after, before, v));
        b.Paint(after, v);
        EXPECT_TRUE(parts.rgb == whole.rgb);
        EXPECT_LT(parts.written - first, whole.written / 3);
    }
}

TEST(CanvasPainter, MoreThanAFewSmallChangesArePaintedWhole) {
    const Viewport v = Viewport::Fit(135, 240);
    const DrawList before = PausedLevel();
    const std::vector<std::pair<const char*, void (*)(DrawList&)>> changes = {
        {"a text",
         [](DrawList& l) {
             l.AddText(DrawSpace::Ui, "x", {540, 200}, {100, 100}, TextStyle{40}, Color::White(),
                       80);
         }},
        {"the dim",
         [](DrawList& l) {
             l.AddRect(DrawSpace::Ui, {540, 960}, {1080, 1920}, Color{0, 0, 0, 0.5f}, 80);
         }},
        {"many blocks",
         [](DrawList& l) {
             for (int i = 0; i < 9; ++i)
                 l.AddRect(DrawSpace::Ui, {100.0f * float(i), 100}, {20, 20}, Color::Red(), 80);
         }},
        {"the background", [](DrawList& l) { l.SetBackground(Color::Red()); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        // The change is in the list shown before: the same count of commands as after.
        DrawList shown = PausedLevel(), now = PausedLevel();
        change(shown);
        if (std::string_view(what) != "the background")
            now.AddRect(DrawSpace::Ui, {540, 1800}, {10, 10}, Color::Clear(), 80);
        for (int i = 1; std::string_view(what) == "many blocks" && i < 9; ++i)
            now.AddRect(DrawSpace::Ui, {540, 1800}, {10, 10}, Color::Clear(), 80);
        Raster r(135, 240);
        CanvasPainter p(r);
        p.Paint(shown, v);
        const long first = r.written;
        EXPECT_FALSE(p.PaintChanges(now, shown, v));
        EXPECT_EQ(r.written, first);
    }
    // Nor at another size.
    Raster r(135, 240);
    CanvasPainter p(r);
    p.Paint(before, v);
    EXPECT_FALSE(p.PaintChanges(before, before, Viewport::Fit(136, 240)));
}

}  // namespace
