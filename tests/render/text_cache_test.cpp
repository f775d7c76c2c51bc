#include <gtest/gtest.h>

#include <cstdio>

#include "platform/sdl/OffscreenRenderer.h"
#include "support/MallocCount.h"

using namespace platform;

namespace {

// A small offscreen output at the reference scale's quarter; what matters here is how often
// glyphs get rasterised, not how they look.
struct TextCacheTest : ::testing::Test {
    OffscreenRenderer out{270, 480};
    TextCache& cache = out.textCache();
    DrawList list;

    void Label(std::string_view text, Color color = Color::White(), float size = 80) {
        list.AddText(DrawSpace::Ui, text, {540, 960}, {1000, 800}, TextStyle{size}, color);
    }
    void Show(std::string_view text, Color color = Color::White()) {
        list.Clear();
        Label(text, color);
        out.Render(list);
    }
    std::size_t Rasterised() const { return cache.stats().glyphsRasterised; }
};

TEST_F(TextCacheTest, EachGlyphOfASizeIsRasterisedOnce) {
    EXPECT_EQ(cache.Layout("Score", 40).count, 5u);
    EXPECT_EQ(Rasterised(), 5u);
    EXPECT_EQ(cache.Layout("Score", 40).count, 5u);
    EXPECT_EQ(Rasterised(), 5u);
    cache.Layout("Score 1", 40);  // a space has nothing to draw; "1" is new
    EXPECT_EQ(Rasterised(), 6u);
    cache.Layout("Score", 41);  // another size is another rasterisation
    EXPECT_EQ(Rasterised(), 11u);
}

TEST_F(TextCacheTest, ANewLineOfKnownGlyphsRasterisesNothing) {
    Show("Best 120");
    const std::size_t first = Rasterised();
    EXPECT_EQ(first, 7u);  // B, e, s, t, 1, 2, 0
    for (int i = 0; i < 5; ++i) out.Render(list);
    Show("Best 210");
    Show("Best 012");
    EXPECT_EQ(Rasterised(), first);
    Show("Best 123");
    EXPECT_EQ(Rasterised(), first + 1);
}

TEST_F(TextCacheTest, SoftwareRendererBakesColourAndAlpha) {
    // Tinted and faded copies are slow in SDL's software renderer; this one bakes both in, so a
    // label resting translucent is copied as it is, frame after frame.
    ASSERT_TRUE(cache.bakeColors());
    Show("Tap", Color::White());
    Show("Tap", Color::Red());
    EXPECT_EQ(Rasterised(), 6u);
    for (float a : {0.8f, 0.5f, 0.5f, 0.5f}) Show("Tap", Color{1, 0, 0, a});
    EXPECT_EQ(Rasterised(), 12u);
    const SDL_Color none = cache.Modulation({255, 0, 0, 51});
    EXPECT_EQ(none.r & none.g & none.b & none.a, 255);
}

TEST_F(TextCacheTest, TintingRenderersRasteriseOnceForEveryColour) {
    cache.SetBakeColors(false);
    for (Color c : {Color::White(), Color::Red(), Color{1, 1, 1, 0.3f}}) Show("Tap", c);
    EXPECT_EQ(Rasterised(), 3u);
}

TEST_F(TextCacheTest, ChangingTextTakesNothingFromTheHeapOnceItsGlyphsAreThere) {
    if (!malloc_count::Available()) GTEST_SKIP() << "a sanitizer owns malloc in this build";
    // A clock over a wrapped caption, as a level shows them: every digit once, then a minute
    // of new seconds.
    auto clock = [&](int s) {
        char text[64];
        std::snprintf(text, sizeof text, "%d:%02d\nTime left to beat the record", s / 60, s % 60);
        list.Clear();
        list.AddText(DrawSpace::Ui, text, {540, 960}, {600, 800},
                     TextStyle{80, HAlign::Center, VAlign::Middle, true}, Color::White());
        out.Render(list);
    };
    for (int s = 0; s < 10; ++s) clock(s);
    const long long before = malloc_count::Total();
    for (int s = 10; s < 70; ++s) clock(s);
    EXPECT_EQ(malloc_count::Total() - before, 0);
}

TEST_F(TextCacheTest, AFullAtlasIsEmptiedAndTextStillDraws) {
    // A banner popping in through many sizes fills the atlas; it starts again and the next
    // lines still find their glyphs.
    for (int px = 8; px < 400 && cache.stats().atlasResets == 0; px += 2) {
        list.Clear();
        Label("Speed Up! 0123456789", Color::White(), float(px * 4));
        out.Render(list);
    }
    EXPECT_GE(cache.stats().atlasResets, 1u);
    const TextCache::Line line = cache.Layout("Speed", 60);
    ASSERT_EQ(line.count, 5u);
    EXPECT_GT(line.width, 60);
    for (std::size_t i = 1; i < line.count; ++i)
        EXPECT_GT(line.glyphs[i].x, line.glyphs[i - 1].x) << "glyphs run left to right";
}

TEST_F(TextCacheTest, ABannerPoppingInAtNewSizesTakesNothingFromTheHeap) {
    if (!malloc_count::Available()) GTEST_SKIP() << "a sanitizer owns malloc in this build";
    // Scaling in, a banner is drawn at a new size every frame: more sizes than are kept open,
    // each rasterised anew.
    auto popIn = [&](int from) {
        for (int size = from; size < 480; size += 16) {
            list.Clear();
            Label("Speed Up!", Color{1, 0.8f, 0.2f, 1}, float(size));
            Label("0:42", Color::White(), 160);
            out.Render(list);
        }
    };
    popIn(160);
    const std::size_t sizes = cache.stats().sizesOpened, glyphs = Rasterised();
    const long long before = malloc_count::Total();
    popIn(168);
    EXPECT_EQ(malloc_count::Total() - before, 0);
    EXPECT_GT(cache.stats().sizesOpened, sizes + 15);
    EXPECT_GT(Rasterised(), glyphs + 100);
}

TEST_F(TextCacheTest, EmptyAndTinyTextDrawNothing) {
    EXPECT_EQ(cache.Layout("", 40).count, 0u);
    EXPECT_EQ(cache.Layout("x", 1).count, 0u);
    Label("\r\n\r\n");
    out.Render(list);
    EXPECT_EQ(Rasterised(), 0u);
}

TEST_F(TextCacheTest, AccentedSpanishLettersAreOneGlyphEach) {
    // UTF-8 read as Latin-1 would draw "é" as two glyphs ("Ã©"): twice as wide.
    for (auto [plain, accented] :
         {std::pair{"e", "é"}, {"a", "á"}, {"n", "ñ"}, {"!", "¡"}, {"?", "¿"}, {"N", "Ñ"}}) {
        EXPECT_EQ(cache.Layout(accented, 60).count, 1u) << accented;
        EXPECT_GT(cache.Measure(accented, 60), 0.5f * cache.Measure(plain, 60)) << accented;
        EXPECT_LT(cache.Measure(accented, 60), 1.5f * cache.Measure(plain, 60)) << accented;
    }
    // A broken sequence is one replacement glyph, not a crash or a run of garbage.
    EXPECT_EQ(cache.Layout("a\xC3", 60).count, 2u);
}

// Top row with any lit pixel: an accent or tilde reaches higher than the bare letter.
int TopInk(const RgbaImage& img) {
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (img.at(x, y).r > 128) return y;
    return img.height;
}

TEST(TextRendering, AccentsAndTildesAreDrawn) {
    OffscreenRenderer out{270, 480};
    auto inkTop = [&](std::string_view text) {
        DrawList list;
        list.SetBackground(Color::Black());
        list.AddText(DrawSpace::Ui, text, {540, 960}, {1000, 1000}, TextStyle{300}, Color::White());
        out.Render(list);
        return TopInk(out.ReadPixels());
    };
    EXPECT_LT(inkTop("ñ"), inkTop("n") - 3);
    EXPECT_LT(inkTop("é"), inkTop("e") - 3);
}

TEST(TextCacheErrors, MissingFontFileIsReportedByName) {
    try {
        OffscreenRenderer out(16, 16, "/nonexistent/font.ttf");
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/font.ttf"), std::string::npos)
            << e.what();
    }
}

TEST(TextCacheErrors, FileThatIsNotAFontIsRejected) {
    EXPECT_THROW(OffscreenRenderer(16, 16, LD_SOURCE_DIR "/CMakeLists.txt"), std::runtime_error);
}

// A window makes the atlas while its game loads (Warm): what is drawn after is the same, pixel
// for pixel, as from a cache that made it at its first text.
TEST(TextCacheWarm, DrawsWhatAColdCacheDraws) {
    DrawList list;
    list.AddText(DrawSpace::Ui, "Idioma", {540, 500}, {1000, 300}, TextStyle{140}, Color::White());
    list.AddText(DrawSpace::Ui, "English Español", {540, 1000}, {1000, 300}, TextStyle{60},
                 Color{0.9f, 0.3f, 0.1f, 1});
    list.AddText(DrawSpace::Ui, "Toca", {540, 1500}, {1000, 300}, TextStyle{50},
                 Color{1, 1, 1, 0.5f});
    OffscreenRenderer cold{270, 480}, warm{270, 480};
    warm.textCache().Warm();
    EXPECT_EQ(warm.textCache().stats().glyphsRasterised, 0u);
    cold.Render(list);
    warm.Render(list);
    EXPECT_TRUE(warm.ReadPixels().pixels == cold.ReadPixels().pixels);
    EXPECT_EQ(warm.textCache().stats().glyphsRasterised, cold.textCache().stats().glyphsRasterised);
    EXPECT_EQ(warm.textCache().stats().atlasResets, 0u);
}

// The atlas made ahead is for the output as it was then. Should the output grow before any text
// is drawn (a window turned full screen), the game's preparation of the whole atlas once its
// first frames are up makes it for the new size, and keeps it: the text drawn in play then
// makes no texture.
TEST(TextCacheWarm, ThePreparedAtlasIsForTheOutputAsItIsThen) {
    if (!malloc_count::Available()) GTEST_SKIP() << "a sanitizer owns malloc in this build";
    const SdlPtr<SDL_Surface> surface{
        SDL_CreateRGBSurfaceWithFormat(0, 270, 480, 32, SDL_PIXELFORMAT_ARGB8888)};
    ASSERT_TRUE(surface) << SDL_GetError();
    const SdlPtr<SDL_Renderer> renderer{SDL_CreateSoftwareRenderer(surface.get())};
    ASSERT_TRUE(renderer) << SDL_GetError();
    const SdlPtr<SDL_Texture> bigger{SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_ARGB8888,
                                                       SDL_TEXTUREACCESS_TARGET, 1080, 1920)};
    TextCache cache(renderer.get(), DefaultFontFile());
    cache.Warm();
    ASSERT_EQ(SDL_SetRenderTarget(renderer.get(), bigger.get()), 0) << SDL_GetError();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer.get(), &w, &h);
    ASSERT_EQ(h, 1920);
    cache.Prepare();
    cache.Measure("Speed Up!", 60);  // FreeType's size and glyphs, which need no atlas
    const long long before = malloc_count::Total();
    EXPECT_EQ(cache.Layout("Speed Up!", 60).count, 8u);
    EXPECT_EQ(malloc_count::Total() - before, 0);
    SDL_SetRenderTarget(renderer.get(), nullptr);
}

}  // namespace
