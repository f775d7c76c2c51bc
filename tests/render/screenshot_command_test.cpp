// The headless screenshot: `lanedash --scene NAME --frames N --screenshot FILE.png`.
#include <gtest/gtest.h>

#include "RunProgram.h"
#include "platform/render/Png.h"

using namespace rendertest;

namespace {

// Runs the program as a user would and reads the file back, so the command line, the renderer and
// the PNG writer are all covered by one picture.
TEST(ScreenshotCommand, WritesTheSceneAfterTheFramesAtFullCanvasSize) {
    const auto dir = ScratchDir();
    const auto run = RunGame("--scene Showcase --frames 3 --screenshot shot.png", dir);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    platform::RgbaImage image;
    ASSERT_TRUE(platform::ReadPng((dir / "shot.png").string(), image));
    EXPECT_EQ(image.width, 1080);
    EXPECT_EQ(image.height, 1920);
    // The showcase's camera background fills the corner; its cyan title sits near the top.
    EXPECT_EQ(image.at(2, 2), (platform::Rgba8{0x0a, 0x0c, 0x1c, 255}));
    int cyan = 0;
    // Rows 60 to 219 at every third column make 160 x 360 = 57,600 samples, so the 500 needed
    // below are under 1% of them: thin lettering passes, a stray pixel or two does not.
    for (int y = 60; y < 220; ++y)
        for (int x = 0; x < 1080; x += 3) {
            const auto p = image.at(x, y);
            // Bounds rather than an exact colour, so glyph edges partly blended with the
            // background still count; the background itself, with blue at 0x1c, cannot.
            if (p.b > 200 && p.g > 180 && p.r < 120) ++cyan;
        }
    EXPECT_GT(cyan, 500);
}

struct ExitCase {
    const char* args;
    int exitCode;
    // A part of the output to look for, not the whole of it.
    const char* says;
};

// A bad option or an unknown scene exits with 2; a picture that cannot be written, with 1.
TEST(ScreenshotCommand, ExitCodesSayWhatWentWrong) {
    const ExitCase cases[] = {
        {"--scene Showcase --frames 0 --screenshot x.png", 2, "--frames needs a whole number"},
        {"--scene Showcase --screenshot x.jpg", 2, "ending in .png"},
        {"--scene Showcase --screenshot", 2, "--screenshot needs FILE.png"},
        {"--scene Showcase --shot x.png", 2, "unknown option '--shot'"},
        {"--scene NoSuchScene --screenshot x.png", 2, "NoSuchScene.json: no such scene"},
        {"--scene Showcase --screenshot no/such/dir/x.png", 1, "no/such/dir/x.png"},
    };
    for (const auto& c : cases) {
        const auto dir = ScratchDir();
        const auto run = RunGame(c.args, dir);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args << "\n" << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.args << "\n" << run.output;
        EXPECT_FALSE(std::filesystem::exists(dir / "x.png")) << c.args;
    }
}

TEST(ScreenshotCommand, ScriptModeTakesScreenshotsToo) {
    const auto dir = ScratchDir();
    {
        // The stream's own block closes it, which flushes the script to disk before the program
        // reads it.
        std::ofstream script(dir / "shot.txt");
        script << "load Showcase\nstep 2\nscreenshot from-script.png\n";
    }
    const auto run = RunGame("--script shot.txt", dir);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    platform::RgbaImage image;
    ASSERT_TRUE(platform::ReadPng((dir / "from-script.png").string(), image));
    EXPECT_EQ(image.width, 1080);
    {
        std::ofstream script(dir / "bad.txt");
        script << "load Showcase\nscreenshot no/such/dir/x.png\n";
    }
    const auto bad = RunGame("--script bad.txt", dir);
    // The unwritable path that gives 1 as an option gives 2 from a script.
    EXPECT_EQ(bad.exitCode, 2) << bad.output;
    EXPECT_NE(bad.output.find("no/such/dir/x.png"), std::string::npos) << bad.output;
}

}  // namespace
