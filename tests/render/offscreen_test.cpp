#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "ScratchDir.h"
#include "platform/render/Png.h"
#include "platform/sdl/OffscreenRenderer.h"

using namespace platform;

namespace {

constexpr Color kField{0.06f, 0.05f, 0.12f, 1};
constexpr Color kPink{1.0f, 0.2f, 0.6f, 1};
constexpr Color kCyan{0.1f, 0.9f, 1.0f, 1};
constexpr Color kLime{0.6f, 1.0f, 0.2f, 1};

std::shared_ptr<const PixelGrid> Invader() {
    auto g = std::make_shared<PixelGrid>();
    g->width = 8;
    g->height = 6;
    g->palette = {Color::Clear(), kLime, Color::White()};
    g->cells = {0, 1, 0, 0, 0, 0, 1, 0,  //
                0, 0, 1, 1, 1, 1, 0, 0,  //
                0, 1, 2, 1, 1, 2, 1, 0,  //
                1, 1, 1, 1, 1, 1, 1, 1,  //
                1, 0, 1, 1, 1, 1, 0, 1,  //
                0, 0, 1, 0, 0, 1, 0, 0};
    return g;
}

// A frame like the game's: three lanes, obstacles coming down, the runner, a score panel.
DrawList GoldenScene() {
    DrawList list;
    list.SetBackground(kField);
    list.SetCamera({{0, 0}, 20});
    for (float x : {-1.875f, 1.875f})
        list.AddRect(DrawSpace::World, {x, 0}, {0.08f, 20}, Color{1, 1, 1, 0.25f});
    list.AddRoundRect(DrawSpace::World, {-3.75f, 5}, {3, 1.2f}, 0.4f, kPink);
    list.AddRoundRect(DrawSpace::World, {3.75f, 5}, {3, 1.2f}, 0.4f, kPink);
    list.AddRect(DrawSpace::World, {0, 1}, {1.5f, 1.5f}, kLime).Rotated(30);
    list.AddTriangle(DrawSpace::World, {-4.5f, -1}, {-3, -1}, {-3.75f, 0.5f}, kCyan);
    list.AddOutline(DrawSpace::World, {3.75f, -0.25f}, {2, 1.5f}, 0.15f, kCyan);
    list.AddCircle(DrawSpace::World, {0, -6}, 0.7f, kCyan, 10);
    list.AddPixels(DrawSpace::World, {0, -2.5f}, {2.4f, 1.8f}, Invader());
    list.AddRoundRect(DrawSpace::Ui, {540, 150}, {900, 220}, 40, Color{0, 0, 0, 0.5f});
    list.AddText(DrawSpace::Ui, "¡Año récord!\r\nPuntuación: 42", {540, 150}, {900, 220},
                 TextStyle{72}, Color::White());
    list.AddText(DrawSpace::Ui, "Izq", {540, 1850}, {1000, 100},
                 TextStyle{60, HAlign::Left, VAlign::Bottom}, kLime);
    list.AddText(DrawSpace::Ui, "Der", {540, 1850}, {1000, 100},
                 TextStyle{60, HAlign::Right, VAlign::Bottom}, kPink);
    return list;
}

// The font the committed image was drawn with (Debian's fonts-comfortaa); the build may have
// settled for another one, whose letters no tolerance would take for these.
constexpr const char* kGoldenFont = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";

TEST(Golden, SceneMatchesTheCommittedImage) {
    const std::string golden = LD_SOURCE_DIR "/tests/render/golden/scene_360x640.png";
    if (!std::filesystem::exists(kGoldenFont))
        GTEST_SKIP() << "the golden image is drawn with " << kGoldenFont
                     << ", which is not installed (Debian package fonts-comfortaa)";
    OffscreenRenderer out(360, 640, kGoldenFont);
    out.Render(GoldenScene());
    const RgbaImage shot = out.ReadPixels();
    if (const char* update = std::getenv("LD_UPDATE_GOLDEN"); update && *update == '1') {
        const PngResult w = WritePng(golden, shot);
        ASSERT_TRUE(w) << w.error;
        GTEST_SKIP() << "golden image rewritten: " << golden;
    }
    RgbaImage expected;
    const PngResult r = ReadPng(golden, expected);
    ASSERT_TRUE(r) << r.error << " (run with LD_UPDATE_GOLDEN=1 to make it)";
    const ImageDifference d = CompareImages(shot, expected, 64);
    ASSERT_TRUE(d.sameSize);
    if (d.meanAbsolute >= 3.0 || d.fractionOver >= 0.01) {
        const std::string actual = LD_BINARY_DIR "/scene_360x640.actual.png";
        (void)WritePng(actual, shot);
        ADD_FAILURE() << "mean difference " << d.meanAbsolute << ", " << d.fractionOver * 100
                      << "% of pixels off by more than 64; this run's image: " << actual;
    }
}

TEST(Golden, TintedAndBakedTextLookTheSame) {
    // The GPU path tints white text; the software path bakes the colour. Both must give the
    // same picture, or screenshots would not show what players see.
    OffscreenRenderer baked(360, 640), tinted(360, 640);
    tinted.textCache().SetBakeColors(false);
    baked.Render(GoldenScene());
    tinted.Render(GoldenScene());
    const ImageDifference d = CompareImages(baked.ReadPixels(), tinted.ReadPixels(), 64);
    EXPECT_LT(d.meanAbsolute, 0.5);
    EXPECT_LT(d.fractionOver, 0.001);
}

// Renders a list and reads pixels back by canvas or world position.
struct Shot {
    OffscreenRenderer out;
    RgbaImage image;
    Shot(int w, int h, const DrawList& list) : out(w, h) {
        out.Render(list);
        image = out.ReadPixels();
    }
    Rgba8 Output(float x, float y) const { return image.at(int(x), int(y)); }
    Rgba8 Canvas(Vec2 c) const {
        const Vec2 p = out.viewport().CanvasToOutput(c);
        return Output(p.x, p.y);
    }
    Rgba8 World(Vec2 w, const WorldCamera& cam = {}) const {
        const Vec2 p = out.viewport().WorldToOutput(w, cam);
        return Output(p.x, p.y);
    }
};

Rgba8 Bytes(Color c) {
    auto b = [](float v) { return std::uint8_t(v * 255.0f + 0.5f); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

DrawList On(Color background) {
    DrawList list;
    list.SetBackground(background);
    return list;
}

TEST(Offscreen, LetterboxBarsAreBackgroundAndDrawingStaysInTheGameArea) {
    // A UI rect far larger than the canvas must be clipped to the game area.
    DrawList list = On(Color::Black());
    list.AddRect(DrawSpace::Ui, {540, 960}, {5000, 5000}, kPink);
    for (auto [w, h] : {std::pair{800, 600}, {600, 1600}}) {
        Shot s(w, h, list);
        const ScreenBox a = s.out.viewport().gameArea();
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        EXPECT_EQ(s.Output(a.x, a.y), Bytes(kPink));
        EXPECT_EQ(s.Output(a.x + a.w - 1, a.y + a.h - 1), Bytes(kPink));
        if (a.x > 0) {
            EXPECT_EQ(s.Output(a.x - 1, a.y + 5), Bytes(Color::Black()));
            EXPECT_EQ(s.Output(a.x + a.w, a.y + 5), Bytes(Color::Black()));
        } else {
            EXPECT_EQ(s.Output(5, a.y - 1), Bytes(Color::Black()));
            EXPECT_EQ(s.Output(5, a.y + a.h), Bytes(Color::Black()));
        }
    }
}

TEST(Offscreen, WorldIsYUpAndDrawsUnderTheUi) {
    DrawList list = On(Color::Black());
    // The UI rect is added first and has the lower order, and still covers the world.
    list.AddRect(DrawSpace::Ui, {540, 480}, {100, 100}, kCyan, -50);
    list.AddRect(DrawSpace::World, {0, 5}, {2, 2}, kPink, 50);  // upper half
    list.AddRect(DrawSpace::World, {0, -5}, {2, 2}, kLime);     // lower half
    Shot s(270, 480, list);
    EXPECT_EQ(s.Canvas({540, 480}), Bytes(kCyan));  // world (0, 5) is canvas (540, 480)
    EXPECT_EQ(s.World({0.9f, 5.9f}), Bytes(kPink));
    EXPECT_EQ(s.World({0, -5}), Bytes(kLime));
}

TEST(Offscreen, HigherSortingOrderDrawsOnTopWhateverTheInsertionOrder) {
    DrawList list = On(Color::Black());
    list.AddRect(DrawSpace::World, {0, 0}, {4, 4}, kPink, 2);
    list.AddRect(DrawSpace::World, {0, 0}, {4, 4}, kLime, 1);
    list.AddRect(DrawSpace::World, {3, 0}, {4, 4}, kCyan, 1);
    list.AddRect(DrawSpace::World, {3, 0}, {4, 4}, kLime, 1);  // same order: later on top
    Shot s(270, 480, list);
    EXPECT_EQ(s.World({0, 0}), Bytes(kPink));
    EXPECT_EQ(s.World({4, 0}), Bytes(kLime));
}

TEST(Offscreen, PositiveRotationTurnsCounterClockwiseInBothSpaces) {
    // A long thin bar through the centre, turned +45 degrees, reaches up and to the right.
    for (DrawSpace space : {DrawSpace::World, DrawSpace::Ui}) {
        DrawList list = On(Color::Black());
        const bool world = space == DrawSpace::World;
        const Vec2 centre = world ? Vec2{0, 0} : Vec2{540, 960};
        const Vec2 size = world ? Vec2{8, 0.5f} : Vec2{768, 48};
        list.AddRect(space, centre, size, kPink).Rotated(45);
        Shot s(270, 480, list);
        SCOPED_TRACE(world ? "world" : "ui");
        EXPECT_EQ(s.Canvas({540 + 200, 960 - 200}), Bytes(kPink));           // up-right
        EXPECT_EQ(s.Canvas({540 + 200, 960 + 200}), Bytes(Color::Black()));  // down-right
    }
}

TEST(Offscreen, PixelArtIsCrispAtAnUnevenScale) {
    auto g = std::make_shared<PixelGrid>();
    g->width = g->height = 3;
    g->palette = {kPink, kCyan};
    g->cells = {0, 1, 0, 1, 0, 1, 0, 1, 0};
    DrawList list = On(Color::Black());
    list.AddPixels(DrawSpace::Ui, {540, 960}, {700, 700}, g);  // 3 cells in 700/4 = 175 px
    Shot s(270, 480, list);
    const Vec2 tl = s.out.viewport().CanvasToOutput({540 - 350, 960 - 350});
    const Vec2 br = s.out.viewport().CanvasToOutput({540 + 350, 960 + 350});
    int pink = 0, cyan = 0;
    for (int y = int(tl.y) + 1; y < int(br.y) - 1; ++y)
        for (int x = int(tl.x) + 1; x < int(br.x) - 1; ++x) {
            const Rgba8 p = s.Output(float(x), float(y));
            ASSERT_TRUE(p == Bytes(kPink) || p == Bytes(kCyan))
                << "blended pixel at " << x << "," << y;
            (p == Bytes(kPink) ? pink : cyan)++;
        }
    // Five pink cells to four cyan ones, each about the same size.
    EXPECT_NEAR(double(pink) / cyan, 5.0 / 4.0, 0.1);
}

TEST(Offscreen, FlatPixelArtIsASilhouetteInTheGivenColour) {
    DrawList list = On(Color::Black());
    list.AddPixels(DrawSpace::Ui, {540, 960}, {800, 600}, Invader(), kCyan).flat = true;
    Shot s(270, 480, list);
    // Cell (2, 2) is white in the art and cell (1, 2) lime: both come out cyan.
    const float cell = 100;
    auto at = [&](int cx, int cy) {
        return s.Canvas({540 - 400 + (cx + 0.5f) * cell, 960 - 300 + (cy + 0.5f) * cell});
    };
    EXPECT_EQ(at(2, 2), Bytes(kCyan));
    EXPECT_EQ(at(1, 2), Bytes(kCyan));
    EXPECT_EQ(at(0, 0), Bytes(Color::Black()));  // empty cells stay empty
}

TEST(Offscreen, TranslucentShapesBlend) {
    DrawList list = On(Color::Black());
    list.AddRect(DrawSpace::Ui, {540, 960}, {400, 400}, Color{1, 1, 1, 0.5f});
    list.AddCircle(DrawSpace::Ui, {540, 300}, 150, Color{1, 1, 1, 0.5f});
    Shot s(270, 480, list);
    EXPECT_NEAR(s.Canvas({540, 960}).r, 128, 2);
    EXPECT_NEAR(s.Canvas({540, 300}).r, 128, 2);
}

TEST(Offscreen, RectanglesWrittenStraightIntoTheSurfaceAreSdlsPixels) {
    // The offscreen renderer clears its surface and writes rectangles into it itself; SDL's
    // own fill must give the very same bytes, clipped to the game area alike (the output is
    // letterboxed, and the rectangles cross its edges and the bars). The opaque ones drawn first
    // are left out of the clear: side by side, overlapping, across the edge, in the bars.
    DrawList list = On(Color{0.2f, 0.1f, 0.3f, 0.5f});
    for (float x : {200.0f, 500.0f, 800.0f})
        list.AddRect(DrawSpace::Ui, {x, 1000}, {300, 1700}, Color{0.1f, 0.1f, 0.25f, 1}, -1);
    list.AddRect(DrawSpace::Ui, {900, 150}, {800, 400}, kCyan, -1);
    list.AddRect(DrawSpace::Ui, {-300, 960}, {200, 200}, kLime, -1);
    list.AddRect(DrawSpace::Ui, {100, 500}, {700, 900}, kPink);
    list.AddRect(DrawSpace::Ui, {900, 1500}, {600, 1200}, Color{0.1f, 0.9f, 1.0f, 0.37f});
    list.AddRect(DrawSpace::Ui, {540, 960}, {1300, 300}, Color{0.05f, 0.03f, 0.1f, 0.6f});
    list.AddRect(DrawSpace::Ui, {540, 1200}, {500, 500}, kLime);
    list.AddRect(DrawSpace::Ui, {540, 1200}, {3, 3}, kCyan);
    list.AddRect(DrawSpace::Ui, {-200, 300}, {100, 100}, kCyan);  // in the bars: not drawn
    for (auto [w, h] : {std::pair{400, 600}, {500, 1100}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        OffscreenRenderer direct(w, h), sdl(w, h);
        sdl.renderer().SetBlendTarget(nullptr);
        direct.Render(list);
        sdl.Render(list);
        const RgbaImage a = direct.ReadPixels(), b = sdl.ReadPixels();
        ASSERT_EQ(a.pixels.size(), b.pixels.size());
        EXPECT_TRUE(a.pixels == b.pixels);
    }
}

TEST(Offscreen, WhatAnOpaqueCardHidesIsNotFilledAndThePictureIsTheSame) {
    // A paused level: lanes, a full-screen dim, an opaque rounded card with a translucent
    // backdrop and text on it, a small opaque button. Under the card neither the dim nor the
    // lanes are filled; the pixels are the ones of drawing everything, with the engine's own
    // fills and with SDL's (as on a GPU).
    DrawList list = On(Color{0.05f, 0.05f, 0.1f, 1});
    for (float x : {180.0f, 540.0f, 900.0f})
        list.AddRect(DrawSpace::Ui, {x, 960}, {340, 1920}, Color{0.08f, 0.1f, 0.24f, 1}, -10);
    list.AddRect(DrawSpace::Ui, {540, 960}, {1080, 1920}, Color{0.02f, 0.03f, 0.1f, 0.6f}, 70);
    list.AddRoundRect(DrawSpace::Ui, {540, 820}, {820, 840}, 55, kCyan, 71);
    list.AddRoundRect(DrawSpace::Ui, {540, 820}, {800, 820}, 45, Color{0.04f, 0.06f, 0.16f, 0.94f},
                      72);
    list.AddText(DrawSpace::Ui, "Pausa", {540, 700}, {700, 200}, TextStyle{90}, Color::White(), 73);
    list.AddRect(DrawSpace::Ui, {540, 1500}, {200, 100}, kLime, 74);
    for (bool direct : {true, false}) {
        SCOPED_TRACE(direct ? "engine's fills" : "SDL's fills");
        OffscreenRenderer culled(540, 960), whole(540, 960);
        whole.renderer().SetCullHidden(false);
        long written[2] = {0, 0};
        for (auto pair : {std::pair{&culled, &written[0]}, {&whole, &written[1]}}) {
            auto* out = pair.first;
            long* n = pair.second;
            if (!direct) out->renderer().SetBlendTarget(nullptr);
            out->renderer().OnDirect(
                [n](auto, const SDL_Rect& r, SDL_Color) { *n += long(r.w) * long(r.h); });
            out->Render(list);
        }
        EXPECT_TRUE(culled.ReadPixels().pixels == whole.ReadPixels().pixels);
        // The card hides about a third of the screen from the dim.
        if (direct) {
            EXPECT_LT(written[0], written[1] - 540L * 960 / 4);
        }
    }
}

// A screen as it opens under the screen transition's fade: stars, a panel big enough to hide
// what lies under it, its frame, a slider, text, pixel art, a turned shape; then the fade over
// the whole screen. While the fade is opaque, nothing under it is drawn and the clear writes only
// what it leaves (the bars); at its last steps, with an alpha that is 0 as a byte, the fade is
// not drawn. The pixels are those of drawing everything, with the engine's fills and SDL's.
DrawList ScreenUnderFade(std::optional<float> fade) {
    DrawList list = On(Color{0.05f, 0.06f, 0.16f, 1});
    for (int i = 0; i < 12; ++i)
        list.AddCircle(DrawSpace::Ui, {float(90 + 80 * i), float(150 + 140 * i)}, 6 + float(i),
                       Color{0.66f, 0.94f, 1, 0.5f}, -100);
    list.AddRect(DrawSpace::Ui, {540, 700}, {1000, 600}, Color{0.1f, 0.07f, 0.27f, 1}, -20);
    list.AddOutline(DrawSpace::Ui, {540, 700}, {1000, 600}, 6, kCyan, -19);
    list.AddRoundRect(DrawSpace::Ui, {540, 615}, {780, 33}, 16.5f, kPink, 30);
    list.AddCircle(DrawSpace::Ui, {877, 615}, 44, kPink, 30);
    list.AddText(DrawSpace::Ui, "Settings", {540, 260}, {1000, 170}, TextStyle{120}, kCyan, 21);
    list.AddPixels(DrawSpace::Ui, {540, 1300}, {400, 300}, Invader(), Color::White(), 30);
    list.AddRect(DrawSpace::Ui, {540, 1650}, {300, 120}, kLime, 30).Rotated(12);
    if (fade)
        list.AddRect(DrawSpace::Ui, {540, 960}, {1080, 1920}, Color{0.05f, 0.06f, 0.16f, *fade},
                     100);
    return list;
}

TEST(Offscreen, WhatAnOpaqueFadeHidesAndAFadeAtAlphaZeroAreNotDrawn) {
    constexpr int kW = 540, kH = 960;
    auto written = [](const DrawList& list, bool cull) {
        OffscreenRenderer out(kW, kH);
        out.renderer().SetCullHidden(cull);
        long n = 0;
        out.renderer().OnDirect(
            [&n](auto, const SDL_Rect& r, SDL_Color) { n += long(r.w) * long(r.h); });
        out.Render(list);
        return std::pair{n, out.ReadPixels()};
    };
    const long withoutFade = written(ScreenUnderFade(std::nullopt), true).first;
    const struct {
        float fade;
        long most;  // pixels the engine's fills may write
    } cases[] = {
        {1.0f, long(kW) * kH},   // the fade alone: nothing under it, no clear under it
        {0.0009f, withoutFade},  // the screen alone: a fade that shows nothing is left out
        {0.5f, withoutFade + long(kW) * kH},  // the screen, and the fade over it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fade);
        const DrawList list = ScreenUnderFade(c.fade);
        const auto [n, culled] = written(list, true);
        EXPECT_LE(n, c.most);
        EXPECT_TRUE(culled.pixels == written(list, false).second.pixels);
        OffscreenRenderer sdl(kW, kH), sdlWhole(kW, kH);
        sdl.renderer().SetBlendTarget(nullptr);
        sdlWhole.renderer().SetBlendTarget(nullptr);
        sdlWhole.renderer().SetCullHidden(false);
        sdl.Render(list);
        sdlWhole.Render(list);
        EXPECT_TRUE(sdl.ReadPixels().pixels == culled.pixels);
        EXPECT_TRUE(sdlWhole.ReadPixels().pixels == culled.pixels);
    }
}

TEST(Offscreen, OutlineLeavesItsInsideEmpty) {
    for (float rotation : {0.0f, 10.0f}) {
        DrawList list = On(Color::Black());
        list.AddOutline(DrawSpace::Ui, {540, 960}, {800, 800}, 40, kLime).Rotated(rotation);
        Shot s(270, 480, list);
        SCOPED_TRACE(rotation);
        EXPECT_EQ(s.Canvas({540, 960}), Bytes(Color::Black()));
        EXPECT_EQ(s.Canvas({540, 960 - 380}), Bytes(kLime));           // inside the top band
        EXPECT_EQ(s.Canvas({540, 960 - 450}), Bytes(Color::Black()));  // beyond the box
    }
}

TEST(Offscreen, CircleFillsItsRadiusAndNoMore) {
    DrawList list = On(Color::Black());
    list.AddCircle(DrawSpace::World, {0, 0}, 4, kPink);
    Shot s(270, 480, list);
    EXPECT_EQ(s.World({0, 0}), Bytes(kPink));
    EXPECT_EQ(s.World({2.7f, 2.7f}), Bytes(kPink));           // radius 3.8
    EXPECT_EQ(s.World({3.0f, 3.0f}), Bytes(Color::Black()));  // radius 4.2
}

TEST(Offscreen, TextIsPlacedByItsAlignment) {
    // Ink of left-aligned text sits in the box's left part, right-aligned in its right part.
    auto inkColumns = [](HAlign h) {
        DrawList list = On(Color::Black());
        list.AddText(DrawSpace::Ui, "Lane", {540, 960}, {1000, 200}, TextStyle{100, h},
                     Color::White());
        Shot s(270, 480, list);
        int minX = 1 << 30, maxX = -1;
        for (int y = 0; y < s.image.height; ++y)
            for (int x = 0; x < s.image.width; ++x)
                if (s.image.at(x, y).r > 128) minX = std::min(minX, x), maxX = std::max(maxX, x);
        return std::pair{minX, maxX};
    };
    const auto left = inkColumns(HAlign::Left), centre = inkColumns(HAlign::Center),
               right = inkColumns(HAlign::Right);
    ASSERT_GE(left.second, 0) << "no text drawn";
    EXPECT_LT(left.first, 20 + 5);     // box starts at canvas 40 = output 10
    EXPECT_GT(right.second, 260 - 5);  // box ends at canvas 1040 = output 260
    EXPECT_NEAR((centre.first + centre.second) / 2.0, 135, 4);
}

TEST(Offscreen, RenderPngReportsAnUnwritablePath) {
    const PngResult r = RenderPng(GoldenScene(), 90, 160, "/nonexistent/dir/x.png");
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find("/nonexistent/dir/x.png"), std::string::npos) << r.error;
}

TEST(Offscreen, RenderPngWritesAFileOfTheAskedSize) {
    const test_support::ScratchDir dir;
    const std::string path = (dir / "render_png_test.png").string();
    ASSERT_TRUE(RenderPng(GoldenScene(), 90, 160, path));
    RgbaImage back;
    ASSERT_TRUE(ReadPng(path, back));
    EXPECT_EQ(back.width, 90);
    EXPECT_EQ(back.height, 160);
}

TEST(Offscreen, ZeroSizeIsRefused) {
    EXPECT_THROW(OffscreenRenderer(0, 100), std::runtime_error);
    EXPECT_FALSE(RenderPng(GoldenScene(), 0, 0, LD_BINARY_DIR "/never.png"));
}

}  // namespace
