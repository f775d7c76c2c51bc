/*
 * Round-trips small images through WritePng and ReadPng in a scratch directory and checks that
 * failures come back as a false result without harming what is on disk. The write goes by way of a
 * file named path plus ".tmp", which two of the tests depend on. The comparison that the
 * golden-image tests judge by is checked on two hand-made images.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ScratchDir.h"
#include "platform/render/Png.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

struct PngTest : ::testing::Test {
    test_support::ScratchDir scratch;
    // Refers into scratch, so scratch has to stay declared above it.
    const fs::path& dir = scratch.path();

    // Pixel (2, 1) is {80, 30, 200, 253}: swapped axes or channels, or a lost alpha, would change
    // the bytes.
    static RgbaImage Gradient(int w, int h) {
        RgbaImage img(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                img.set(x, y,
                        {std::uint8_t(x * 40), std::uint8_t(y * 30), 200, std::uint8_t(255 - x)});
        return img;
    }
};

TEST_F(PngTest, WriteThenReadGivesTheSamePixelsAndLeavesNoTempFile) {
    const RgbaImage img = Gradient(5, 3);
    const std::string path = (dir / "g.png").string();
    const PngResult w = WritePng(path, img);
    ASSERT_TRUE(w) << w.error;
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    RgbaImage back;
    const PngResult r = ReadPng(path, back);
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(back.width, 5);
    EXPECT_EQ(back.height, 3);
    EXPECT_EQ(back.pixels, img.pixels);
}

TEST_F(PngTest, UnwritablePathIsAnErrorNamingThePath) {
    const std::string path = (dir / "no_such_dir" / "shot.png").string();
    const PngResult r = WritePng(path, Gradient(2, 2));
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find(path), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("No such file"), std::string::npos) << r.error;
}

TEST_F(PngTest, FailedWriteLeavesTheOldFileIntact) {
    const std::string path = (dir / "keep.png").string();
    ASSERT_TRUE(WritePng(path, Gradient(3, 3)));
    // A directory where the temporary file would go makes the write fail.
    fs::create_directory(path + ".tmp");
    EXPECT_FALSE(WritePng(path, Gradient(4, 4)));
    RgbaImage back;
    ASSERT_TRUE(ReadPng(path, back));
    // The refused image was 4 wide, so a width of 3 means the first one is still there.
    EXPECT_EQ(back.width, 3);
}

TEST_F(PngTest, EmptyImageIsRefused) {
    EXPECT_FALSE(WritePng((dir / "e.png").string(), RgbaImage{}));
    EXPECT_FALSE(fs::exists(dir / "e.png"));
}

TEST_F(PngTest, ReadingAMissingOrBrokenFileFails) {
    RgbaImage img;
    EXPECT_FALSE(ReadPng((dir / "missing.png").string(), img));
    // The temporary stream closes at the end of this statement, so the text is written out before
    // ReadPng opens the file.
    std::ofstream(dir / "broken.png") << "not a png";
    const PngResult r = ReadPng((dir / "broken.png").string(), img);
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find("broken.png"), std::string::npos);
}

TEST(CompareImages, MeasuresMeanAndCountsPixelsOverThreshold) {
    RgbaImage a(10, 10), b(10, 10);
    EXPECT_TRUE(CompareImages(a, b).sameSize);
    EXPECT_EQ(CompareImages(a, b).meanAbsolute, 0);
    b.set(0, 0, {200, 0, 0, 0});  // one pixel far off
    b.set(1, 0, {40, 0, 0, 0});   // one pixel a little off
    const ImageDifference d = CompareImages(a, b, 64);
    // (200 + 40) over 100 pixels of 4 channels is 0.6; only the 200 passes the threshold of 64, so
    // one pixel in 100 counts.
    EXPECT_NEAR(d.meanAbsolute, 240.0 / 400.0, 1e-9);
    EXPECT_NEAR(d.fractionOver, 0.01, 1e-9);
    EXPECT_FALSE(CompareImages(a, RgbaImage(10, 11)).sameSize);
}

}  // namespace
