/*
 * Writes small generated pictures as PNG files and reads them back, checking pixels, error texts
 * and what is left on disk after success, failure and concurrent writes. The file tests share a
 * fixture that gives each its own scratch folder and lists unexpected files in it. One test lowers
 * a limit of the whole process and another forks, so the order of their steps matters. The last
 * test measures image differences in memory alone.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>

#include "ScratchDir.h"
#include "platform/render/Png.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

struct PngTest : ::testing::Test {
    test_support::ScratchDir scratch;
    // Members are built in declaration order, so scratch must stay declared above this reference.
    const fs::path& dir = scratch.path();

    // Red and green wrap as bytes (x = 7 gives 280, stored as 24), and alpha falls with x, so a
    // lost alpha channel or swapped axes would show up in a pixel comparison.
    static RgbaImage Gradient(int w, int h) {
        RgbaImage img(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                img.set(x, y,
                        {std::uint8_t(x * 40), std::uint8_t(y * 30), 200, std::uint8_t(255 - x)});
        return img;
    }
    // Files in the folder other than the given ones: temporaries left behind.
    std::vector<std::string> Others(const std::vector<std::string>& expected) const {
        // Looks only at the folder's top level. An expected name that is absent is not reported,
        // so tests check for that file by reading it.
        std::vector<std::string> others;
        for (const auto& e : fs::directory_iterator(dir)) {
            const std::string name = e.path().filename().string();
            if (std::find(expected.begin(), expected.end(), name) == expected.end())
                others.push_back(name);
        }
        return others;
    }
};

TEST_F(PngTest, WriteThenReadGivesTheSamePixelsAndLeavesNoTempFile) {
    const RgbaImage img = Gradient(5, 3);
    const std::string path = (dir / "g.png").string();
    const PngResult w = WritePng(path, img);
    ASSERT_TRUE(w) << w.error;
    EXPECT_EQ(Others({"g.png"}), std::vector<std::string>{});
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
    // This is the system's text for ENOENT, so the cause has to reach the message along with the
    // path.
    EXPECT_NE(r.error.find("No such file"), std::string::npos) << r.error;
}

TEST_F(PngTest, FailedWriteLeavesTheOldFileIntactAndNoTemporary) {
    const std::string path = (dir / "keep.png").string();
    ASSERT_TRUE(WritePng(path, Gradient(3, 3)));
    // A file size limit below the new picture's makes its write fail part way (EFBIG, with the
    // signal the kernel sends for it ignored).
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // The default action of SIGXFSZ ends the process, which would kill the whole test run instead
    // of letting the write return an error.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit low = old;
    // Only the soft limit drops, to 64 bytes. The hard limit stays, so the process may raise the
    // soft one back afterwards without privileges.
    low.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &low), 0);
    const PngResult r = WritePng(path, Gradient(64, 64));
    ::setrlimit(RLIMIT_FSIZE, &old);
    // Limit and handler are restored before any expectation runs, so a failed check can't leave
    // later tests under the 64-byte limit.
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find(path), std::string::npos) << r.error;
    RgbaImage back;
    ASSERT_TRUE(ReadPng(path, back));
    // Width 3 is the first picture's; the failed one was 64 wide.
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(Others({"keep.png"}), std::vector<std::string>{});
}

// Two processes writing one path (two screenshot runs pointed at one file): each write is whole
// and succeeds, none writes into the other's temporary file, and what is left reads as one of
// the two pictures.
TEST_F(PngTest, TwoProcessesWritingOnePathEachWriteAWholeFile) {
    const std::string path = (dir / "shot.png").string();
    constexpr int kWrites = 150;
    std::vector<pid_t> writers;
    for (int side = 0; side < 2; ++side) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child reports through its exit status, since expectations recorded in its copy of
        // the test state would not reach the parent. It leaves by _exit, which skips destructors
        // and exit handlers that belong to the parent's run.
        if (pid == 0) {
            // The sides write widths 40 and 48, so the file read at the end shows whose picture it
            // is.
            const RgbaImage img = Gradient(40 + side * 8, 40);
            int failed = 0;
            for (int i = 0; i < kWrites; ++i) failed += WritePng(path, img) ? 0 : 1;
            ::_exit(failed == 0 ? 0 : 1);
        }
        writers.push_back(pid);
    }
    // Both children are reaped before the file is read, so no writer is still active. One killed
    // by a signal fails WIFEXITED and counts as a failure too.
    for (const pid_t pid : writers) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a write failed";
    }
    RgbaImage back;
    const PngResult r = ReadPng(path, back);
    ASSERT_TRUE(r) << r.error;
    EXPECT_TRUE(back.width == 40 || back.width == 48) << back.width;
    EXPECT_EQ(Others({"shot.png"}), std::vector<std::string>{});
}

TEST_F(PngTest, EmptyImageIsRefused) {
    EXPECT_FALSE(WritePng((dir / "e.png").string(), RgbaImage{}));
    EXPECT_FALSE(fs::exists(dir / "e.png"));
}

TEST_F(PngTest, ReadingAMissingOrBrokenFileFails) {
    RgbaImage img;
    EXPECT_FALSE(ReadPng((dir / "missing.png").string(), img));
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before ReadPng opens it.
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
    // The mean runs over channels: (200 + 40) / (10 * 10 * 4) = 0.6. This relies on new images
    // being all zero, alpha included. Only the 200 exceeds 64, so one pixel in 100 gives 0.01.
    EXPECT_NEAR(d.meanAbsolute, 240.0 / 400.0, 1e-9);
    EXPECT_NEAR(d.fractionOver, 0.01, 1e-9);
    EXPECT_FALSE(CompareImages(a, RgbaImage(10, 11)).sameSize);
}

}  // namespace
