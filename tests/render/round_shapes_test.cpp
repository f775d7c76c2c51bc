// Round shapes and text on SDL's software renderer once a scene is up: a panel or a circle
// showing for the first time in play, or crossing the edge of the screen, takes nothing from
// the heap; and the frames after the first draw the same picture as the first.
#include <gtest/gtest.h>

#include "platform/sdl/OffscreenRenderer.h"
#include "support/MallocCount.h"

using namespace platform;

namespace {

// A scene's first frames: its discs and the text atlas are made after the second.
void WarmUp(OffscreenRenderer& out) {
    DrawList list;
    list.AddText(DrawSpace::Ui, "Best 120", {540, 200}, {800, 200}, TextStyle{80}, Color::White());
    for (int i = 0; i < 3; ++i) out.Render(list);
}

TEST(RoundShapes, FirstShownInPlayOrCrossingTheEdgeTheyTakeNothingFromTheHeap) {
    if (!malloc_count::Available()) GTEST_SKIP() << "a sanitizer owns malloc in this build";
    // Each kind of copy a round shape makes (tinted or white, translucent or opaque, its disc
    // stretched or not), each shape in a frame of its own, the first to show it; and panels
    // sliding in half off each edge, where a stretched corner crosses the screen's edge.
    struct Case {
        const char* what;
        Vec2 centre, size;
        float radius;
        Color color;
        bool circle;
    };
    const Case cases[] = {
        {"white circle", {540, 960}, {64, 64}, 0, Color::White(), true},
        {"tinted circle", {540, 960}, {64, 64}, 0, Color{1, 0.2f, 0.6f, 1}, true},
        {"faded tinted circle", {300, 700}, {50, 50}, 0, Color{0.1f, 0.9f, 1, 0.5f}, true},
        {"faded white circle", {300, 700}, {40, 40}, 0, Color{1, 1, 1, 0.3f}, true},
        {"particle", {700, 1200}, {10, 10}, 0, Color{1, 0.8f, 0.2f, 0.8f}, true},
        {"panel off the left", {0, 900}, {600, 240}, 44, Color{0, 0, 0, 0.6f}, false},
        {"panel off the right", {1080, 900}, {600, 240}, 37, Color{1, 0.2f, 0.6f, 1}, false},
        {"panel off the top", {540, 0}, {700, 300}, 60, Color::White(), false},
        {"panel off the bottom", {540, 1920}, {700, 300}, 23, Color{1, 1, 1, 0.5f}, false},
        {"circle off the corner", {0, 1920}, {300, 300}, 0, Color{0.6f, 1, 0.2f, 0.7f}, true},
    };
    OffscreenRenderer out(270, 480);
    WarmUp(out);
    DrawList list;
    for (const Case& c : cases) {
        list.Clear();
        if (c.circle)
            list.AddEllipse(DrawSpace::Ui, c.centre, c.size, c.color);
        else
            list.AddRoundRect(DrawSpace::Ui, c.centre, c.size, c.radius, c.color);
        const long long before = malloc_count::Total();
        out.Render(list);
        EXPECT_EQ(malloc_count::Total() - before, 0) << c.what;
    }
}

// A sprite of pixel art flashing a colour, fading out and in, frame after frame: once each way
// of drawing it has shown, changing between them takes nothing from the heap (SDL's software
// renderer would tie the texture to the surface anew at each change).
TEST(RoundShapes, PixelArtChangingTintAndFadeTakesNothingFromTheHeap) {
    if (!malloc_count::Available()) GTEST_SKIP() << "a sanitizer owns malloc in this build";
    auto grid = std::make_shared<PixelGrid>();
    grid->width = 2;
    grid->height = 2;
    grid->cells = {0, 1, 1, 0};
    grid->palette = {Color{1, 0.2f, 0.6f, 1}, Color::White()};
    const Color ways[] = {Color::White(), Color{1, 0.3f, 0.3f, 1}, Color{1, 1, 1, 0.5f},
                          Color{0.3f, 1, 0.3f, 0.5f}};
    OffscreenRenderer out(270, 480);
    WarmUp(out);
    DrawList list;
    const auto frame = [&](Color tint) {
        list.Clear();
        list.AddPixels(DrawSpace::Ui, {540, 960}, {400, 400}, grid, tint);
        out.Render(list);
    };
    for (const Color& c : ways) frame(c);
    const long long before = malloc_count::Total();
    for (int round = 0; round < 3; ++round)
        for (const Color& c : ways) frame(c);
    EXPECT_EQ(malloc_count::Total() - before, 0);
}

// A menu's worth of rounded panels, circles and labels, some translucent, one turned.
DrawList Menu() {
    DrawList list;
    list.SetBackground({0.06f, 0.05f, 0.12f, 1});
    list.AddRoundRect(DrawSpace::Ui, {540, 300}, {900, 220}, 40, Color{0, 0, 0, 0.5f});
    list.AddText(DrawSpace::Ui, "¡Año récord!\r\nPuntuación: 42", {540, 300}, {900, 220},
                 TextStyle{72}, Color::White());
    list.AddRoundRect(DrawSpace::Ui, {540, 900}, {700, 160}, 30, Color{1, 0.2f, 0.6f, 1});
    list.AddText(DrawSpace::Ui, "Jugar", {540, 900}, {700, 160}, TextStyle{64},
                 Color{1, 1, 1, 0.8f});
    list.AddText(DrawSpace::Ui, "A hint that wraps over a few lines of the box", {540, 1300},
                 {500, 400}, TextStyle{48, HAlign::Left, VAlign::Top, true},
                 Color{0.1f, 0.9f, 1, 1});
    list.AddText(DrawSpace::Ui, "Turned", {540, 1600}, {600, 120}, TextStyle{60}, Color::White())
        .Rotated(12);
    for (int i = 0; i < 5; ++i)
        list.AddCircle(DrawSpace::Ui, {140.0f + 200.0f * float(i), 1800}, 10.0f + 12.0f * float(i),
                       Color{0.6f, 1, 0.2f, 0.25f + 0.15f * float(i)});
    return list;
}

TEST(RoundShapes, LaterFramesDrawTheFirstFramesPicture) {
    // The second frame makes the discs and the atlas (tying each to the screen), the third
    // draws its texts from the ones kept: none of it shows.
    OffscreenRenderer out(360, 640);
    const DrawList scene = Menu();
    out.Render(scene);
    const RgbaImage first = out.ReadPixels();
    for (int frame = 2; frame <= 3; ++frame) {
        out.Render(scene);
        const RgbaImage later = out.ReadPixels();
        ASSERT_EQ(later.pixels.size(), first.pixels.size());
        EXPECT_TRUE(later.pixels == first.pixels) << "frame " << frame;
    }
}

}  // namespace
