// The program's command line.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "ScratchDir.h"
#include "app/CommandLine.h"

namespace {

// The vector gives ParseCommandLine contiguous storage to view as a span. It is gone once Parse
// returns, but its views point at string literals, which last for the whole program.
app::ParsedCommandLine Parse(std::vector<std::string_view> args) {
    return app::ParseCommandLine(std::span<const std::string_view>(args));
}

TEST(CommandLineTest, EveryFlagLandsInItsField) {
    const auto p = Parse({"--script", "run.script", "--scene", "Nivel 1", "--seed", "42", "--prefs",
                          "/tmp/p.json", "--fullscreen", "--frames", "90", "--screenshot", "a.png",
                          "--record", "s.rec", "--offline"});
    ASSERT_EQ(p.error, "");
    const app::CommandLine& c = p.options;
    EXPECT_FALSE(c.help);
    EXPECT_EQ(c.script, "run.script");
    EXPECT_EQ(c.scene, "Nivel 1");
    EXPECT_EQ(c.seed, 42u);
    EXPECT_EQ(c.prefs, "/tmp/p.json");
    EXPECT_TRUE(c.fullscreen);
    EXPECT_EQ(c.frames, 90);
    EXPECT_EQ(c.screenshot, "a.png");
    EXPECT_EQ(c.record, "s.rec");
    EXPECT_TRUE(c.offline);

    // An empty line is legal: it gives no error, and the fields tested here read as false.
    const auto none = Parse({});
    EXPECT_EQ(none.error, "");
    EXPECT_FALSE(none.options.script || none.options.seed || none.options.frames ||
                 none.options.offline);
    EXPECT_TRUE(Parse({"--help"}).options.help);
}

TEST(CommandLineTest, BadLinesAreRefusedWithAReason) {
    struct Case {
        std::vector<std::string_view> args;
        const char* error;
    };
    // The numeric cases sit on the edges: '-3' is taken as the value of --seed despite its dash,
    // '12x' is refused for its tail, and 0 is one below the least --frames.
    for (const Case& c : {
             Case{{"--bogus"}, "unknown option '--bogus'"},
             Case{{"game.script"}, "unexpected argument 'game.script'"},
             Case{{"--script"}, "--script needs FILE"},
             Case{{"--seed", "-3"}, "--seed needs a whole number, got '-3'"},
             Case{{"--seed", "12x"}, "--seed needs a whole number, got '12x'"},
             Case{{"--frames", "0"}, "--frames needs a whole number 1 or more, got '0'"},
             Case{{"--screenshot", "shot.bmp"},
                  "--screenshot needs a file name ending in .png, got 'shot.bmp'"},
         }) {
        SCOPED_TRACE(c.error);
        EXPECT_EQ(Parse(c.args).error, c.error);
    }
}

// The installed game finds its content relative to itself, wherever the install was put; a
// program without content beside it (the build tree's) plays the source tree's; --content wins.
TEST(CommandLineTest, ContentIsFoundBesideTheInstalledProgram) {
    namespace fs = std::filesystem;
    const test_support::ScratchDir prefix;
    const fs::path bin = prefix / "bin";
    // Path equality compares the written form, so the expected path is normalized first. That
    // needs no folder on disk, and none exists yet.
    const fs::path installed = (bin / LD_INSTALLED_CONTENT).lexically_normal();
    fs::create_directories(bin);
    const app::CommandLine plain;
    // This must run before the folders below are created, because the same call then gives another
    // answer.
    EXPECT_EQ(app::ContentDir(plain, bin), fs::path(LD_CONTENT_DIR)) << "no content installed";

    fs::create_directories(installed / "scenes");
    EXPECT_EQ(app::ContentDir(plain, bin), installed);
    // An empty program directory falls back even though installed content now exists.
    EXPECT_EQ(app::ContentDir(plain, fs::path()), fs::path(LD_CONTENT_DIR)) << "no program dir";
    // The installed folder is still there, so this shows --content taking precedence over it.
    EXPECT_EQ(
        app::ContentDir(Parse({"--content", LD_SOURCE_DIR "/tests/fixtures/content"}).options, bin),
        fs::path(LD_SOURCE_DIR "/tests/fixtures/content"));
}

}  // namespace
