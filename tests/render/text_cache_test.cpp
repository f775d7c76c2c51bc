#include <gtest/gtest.h>

#include "platform/sdl/OffscreenRenderer.h"

using namespace platform;

namespace {

// A small offscreen output at the reference scale's quarter; what matters here is how often
// text gets rasterised, not how it looks.
struct TextCacheTest : ::testing::Test {
    OffscreenRenderer out{270, 480};
    TextCache& cache = out.textCache();
    DrawList list;

    void Label(std::string_view text, Color color = Color::White()) {
        list.AddText(DrawSpace::Ui, text, {540, 960}, {1000, 800}, TextStyle{80}, color);
    }
    std::size_t Created() const { return cache.stats().texturesCreated; }
};

TEST_F(TextCacheTest, SameTextIsRenderedOnceAndNewTextOnceMore) {
    EXPECT_NE(cache.Get("Score", 40).texture, nullptr);
    EXPECT_NE(cache.Get("Score", 40).texture, nullptr);
    EXPECT_EQ(Created(), 1u);
    EXPECT_EQ(cache.stats().hits, 1u);
    cache.Get("Score 1", 40);
    EXPECT_EQ(Created(), 2u);
    cache.Get("Score", 41);  // another size is another rasterisation
    EXPECT_EQ(Created(), 3u);
}

TEST_F(TextCacheTest, FramesOfUnchangedLabelsRenderNothingNew) {
    Label("Best 120");
    out.Render(list);
    const std::size_t first = Created();
    EXPECT_EQ(first, 1u);
    for (int i = 0; i < 5; ++i) out.Render(list);
    EXPECT_EQ(Created(), first);

    list.Clear();
    Label("Best 121");
    out.Render(list);
    EXPECT_EQ(Created(), first + 1);
}

TEST_F(TextCacheTest, SoftwareRendererBakesColoursAndANewColourReplacesTheOld) {
    // Tinted copies are slow in SDL's software renderer; this one bakes colours in.
    ASSERT_TRUE(cache.bakeColors());
    for (Color c : {Color::White(), Color::Red(), Color{1, 1, 1, 0.3f}}) {
        list.Clear();
        Label("Tap to start", c);
        out.Render(list);
    }
    EXPECT_EQ(Created(), 3u);
    EXPECT_EQ(cache.size(), 1u);  // a fading label holds one texture, not one per step
}

TEST_F(TextCacheTest, OneLineInTwoColoursInOneFrameKeepsBoth) {
    Label("Vida", Color::Red());
    Label("Vida", Color::Blue());
    for (int frame = 0; frame < 3; ++frame) out.Render(list);
    EXPECT_EQ(Created(), 2u);
    EXPECT_EQ(cache.size(), 2u);
}

TEST_F(TextCacheTest, TintingRenderersReuseOneWhiteTexturePerLine) {
    cache.SetBakeColors(false);
    for (Color c : {Color::White(), Color::Red(), Color{1, 1, 1, 0.3f}}) {
        list.Clear();
        Label("Tap to start", c);
        out.Render(list);
    }
    EXPECT_EQ(Created(), 1u);
}

TEST_F(TextCacheTest, ChangingOneLineOfManyRendersOnlyThatLine) {
    Label("Level 3\r\nScore 10\r\nBest 99");
    out.Render(list);
    EXPECT_EQ(Created(), 3u);
    list.Clear();
    Label("Level 3\r\nScore 11\r\nBest 99");
    out.Render(list);
    EXPECT_EQ(Created(), 4u);
}

TEST_F(TextCacheTest, UnusedEntriesAreEvictedAfterIdleFramesAndUsedOnesStay) {
    cache.SetMaxIdleFrames(2);
    cache.Get("kept", 30);
    cache.Get("dropped", 30);
    cache.EndFrame();
    for (int frame = 0; frame < 3; ++frame) {
        cache.Get("kept", 30);
        cache.EndFrame();
    }
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.stats().evicted, 1u);
    cache.Get("dropped", 30);
    EXPECT_EQ(Created(), 3u);  // gone, so made again
}

TEST_F(TextCacheTest, EntryUsedThisFrameSurvivesZeroIdleFrames) {
    cache.SetMaxIdleFrames(0);
    cache.Get("now", 30);
    cache.EndFrame();
    EXPECT_EQ(cache.size(), 1u);
    cache.EndFrame();
    EXPECT_EQ(cache.size(), 0u);
}

TEST_F(TextCacheTest, EmptyAndTinyTextMakeNoTexture) {
    EXPECT_EQ(cache.Get("", 40).texture, nullptr);
    EXPECT_EQ(cache.Get("x", 1).texture, nullptr);
    Label("\r\n\r\n");
    out.Render(list);
    EXPECT_EQ(Created(), 0u);
}

TEST_F(TextCacheTest, AccentedSpanishLettersAreOneGlyphEach) {
    // UTF-8 read as Latin-1 would draw "é" as two glyphs ("Ã©"): twice as wide.
    for (auto [plain, accented] :
         {std::pair{"e", "é"}, {"a", "á"}, {"n", "ñ"}, {"!", "¡"}, {"?", "¿"}, {"N", "Ñ"}}) {
        const TextCache::Line line = cache.Get(accented, 60);
        ASSERT_NE(line.texture, nullptr) << accented;
        EXPECT_GT(cache.Measure(accented, 60), 0.5f * cache.Measure(plain, 60)) << accented;
        EXPECT_LT(cache.Measure(accented, 60), 1.5f * cache.Measure(plain, 60)) << accented;
    }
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

}  // namespace
