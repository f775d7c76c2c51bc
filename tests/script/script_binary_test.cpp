// The real program in script mode: `lanedash --script FILE` and its exit codes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "ScratchDir.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int code;
    std::string out;
};

class BinaryTest : public ::testing::Test {
protected:
    const fs::path binary = LD_BINARY_DIR "/src/lanedash";
    const test_support::ScratchDir scratch;
    const fs::path& dir = scratch.path();

    void SetUp() override {
        ASSERT_TRUE(fs::exists(binary)) << binary << " is missing: build the lanedash target";
    }

    // Runs the program with the given arguments (a script file is written first when the text
    // is not empty) and collects what it printed on both streams.
    Outcome Lanedash(const std::string& args, const std::string& script = "") {
        if (!script.empty()) std::ofstream(dir / "test.script") << script;
        const std::string cmd =
            "cd '" + dir.string() + "' && '" + binary.string() + "' " + args + " 2>&1";
        FILE* p = popen(cmd.c_str(), "r");
        if (!p) return {-1, "popen failed"};
        std::string out;
        char buf[512];
        while (std::fgets(buf, sizeof buf, p)) out += buf;
        const int status = pclose(p);
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
    }
};

TEST_F(BinaryTest, ExitCodesFollowTheScriptOutcome) {
    struct Case {
        const char* script;
        int code;
        const char* lastLine;
    };
    for (const Case& c : {
             Case{"step 2\nexpect frame == 2\n", 0, "1 passed, 0 failed"},
             Case{"step 2\nexpect frame == 3\nexpect frame == 2\n", 1, "1 passed, 1 failed"},
             Case{"step 2\nfly away\nexpect frame == 2\n", 2, "0 passed, 0 failed"},
         }) {
        SCOPED_TRACE(c.script);
        const Outcome o = Lanedash("--script test.script", c.script);
        EXPECT_EQ(o.code, c.code) << o.out;
        EXPECT_NE(o.out.find(std::string("\n") + c.lastLine + "\n"), std::string::npos) << o.out;
    }
    EXPECT_NE(Lanedash("--script test.script", "fly away\n")
                  .out.find("error: line 1: unknown command \"fly\""),
              std::string::npos);
}

// Content that would crash the game, or read outside its folder, is refused as it loads with one
// message naming the file, the object, the component and the field, and exit code 2.
TEST_F(BinaryTest, BadContentIsRefusedAsItLoads) {
    struct Case {
        const char* scene;
        std::string says;  // after the file's name
    };
    const std::string content = LD_SOURCE_DIR "/tests/fixtures/bad-content";
    const std::string pj = "Personaje: PersonajeController: field ";
    for (const Case& c : {
             Case{"NoReference", pj + "\"LvlScript\": required, but names nothing"},
             Case{"NullReference", pj + "\"LvlScript\": required, but names nothing"},
             Case{"ShortLanes", pj + "\"Carriles\": needs 3 entries, got 2"},
             Case{"NegativeLane", pj + "\"CarrilDefault\": must be from 0 to 2, got -1"},
             Case{"HugeDashSpeed", pj + "\"DashSpeed\": number out of range (1e+308)"},
             Case{"HugeStay", pj + "\"MaxStay\": number out of range (1e+39)"},
             Case{"ShortObstacles",
                  "Map: MapManager: field \"Obstaculos\": needs at least 5 entries, got 1"},
             Case{"HugeSprite", "Wall: Sprite: field \"size\": must be from 0 to 1000, got 20000"},
             Case{"ParticleFlood",
                  "Fx: Particles: field \"effect\": bad-content/particles/Flood.json: burst: "
                  "must be from 0 to 10000"},
             Case{"EscapingAsset",
                  "Fx: Particles: field \"effect\": bad-content/particles: "
                  "\"../scenes/NoReference\" is not a plain name"},
             Case{"LongName",
                  "Fx: Particles: field \"effect\": bad-content/particles: a name of 300 "
                  "characters (at most 200)"},
             Case{"ModalRaisedByNothing",
                  "Canvas/Banner: Modal: field \"raisedBy\": needs an animator with a controller "
                  "on its object"},
             Case{"ModalRaisedByAnUnknownParameter",
                  "Canvas/Other: Modal: field \"raisedBy\": the animator has no bool parameter "
                  "\"Entrar\""},
             Case{"DeepNesting", "nests deeper than 64 levels"},
             Case{"NumberTooLarge", "not valid JSON ("},
         }) {
        SCOPED_TRACE(c.scene);
        const Outcome o = Lanedash("--content '" + content + "' --script test.script",
                                   std::string("load ") + c.scene + "\nstep 60\n");
        EXPECT_EQ(o.code, 2) << o.out;
        const std::string file = std::string("bad-content/scenes/") + c.scene + ".json: ";
        EXPECT_NE(o.out.find("error: line 1: " + file + c.says), std::string::npos) << o.out;
    }
    // The game itself, opening a bad scene, says so and exits 2 as well.
    const Outcome game =
        Lanedash("--content '" + content + "' --scene ShortLanes --frames 1 --screenshot shot.png");
    EXPECT_EQ(game.code, 2) << game.out;
    EXPECT_NE(game.out.find("\"Carriles\": needs 3 entries, got 2"), std::string::npos) << game.out;
    // So does the game in its window, which loads the scene on a thread of its own while the
    // window opens, and the save file is left as it was.
    ASSERT_EQ(Lanedash("--prefs prefs.json --script test.script", "prefs set-int Best 7\n").code,
              0);
    const auto read = [&] {
        std::ifstream in(dir / "prefs.json", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string saved = read();
    const Outcome window =
        Lanedash("--content '" + content + "' --scene ShortLanes --frames 1 --prefs prefs.json");
    EXPECT_EQ(window.code, 2) << window.out;
    EXPECT_NE(window.out.find("cannot open the scene: bad-content/scenes/ShortLanes.json: "),
              std::string::npos)
        << window.out;
    EXPECT_NE(window.out.find("\"Carriles\": needs 3 entries, got 2"), std::string::npos)
        << window.out;
    EXPECT_EQ(read(), saved);
    EXPECT_EQ(Lanedash("--script test.script", "load ../../etc/passwd\n").code, 2);
}

// The game's own scenes, edited so that a reference the game reaches into names nothing or an
// object without what the game uses on it, are refused at load too, in script mode and in the
// window, before anything runs.
TEST_F(BinaryTest, AReferenceToTheWrongObjectIsRefusedAsItLoads) {
    fs::copy(LD_SOURCE_DIR "/content", dir / "content", fs::copy_options::recursive);
    auto edit = [&](const std::string& scene, const std::string& from, const std::string& to) {
        const fs::path file = dir / "content" / "scenes" / (scene + ".json");
        std::ifstream in(file);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        std::ofstream(file) << text.replace(at, from.size(), to);
    };
    edit("Tienda", "\"Title\": \"@Canvas/Titulo\",", "");
    edit("MainMenu", "\"@Canvas/Carril 1 Info/Condicion\"", "\"@Personaje\"");
    const Outcome store =
        Lanedash("--content content --script test.script", "load Tienda\nstep 2\n");
    EXPECT_EQ(store.code, 2) << store.out;
    EXPECT_NE(
        store.out.find("error: line 1: content/scenes/Tienda.json: StoreManager: StoreManager: "
                       "field \"Title\": required, but names nothing"),
        std::string::npos)
        << store.out;
    const Outcome menu =
        Lanedash("--content content --scene MainMenu --frames 1 --screenshot shot.png");
    EXPECT_EQ(menu.code, 2) << menu.out;
    EXPECT_NE(menu.out.find("MainMenu.json: MenuManager: MenuManager: field \"Conditions\": [0] "
                            "\"Personaje\" has no Label"),
              std::string::npos)
        << menu.out;
}

TEST_F(BinaryTest, PrefsFlagKeepsValuesInTheFileBetweenRuns) {
    EXPECT_EQ(Lanedash("--prefs prefs.json --script test.script", "prefs set-int Best 7\n").code,
              0);
    EXPECT_TRUE(fs::exists(dir / "prefs.json"));
    const Outcome o =
        Lanedash("--prefs prefs.json --script test.script", "expect prefs.int Best == 7\n");
    EXPECT_EQ(o.code, 0) << o.out;
}

TEST_F(BinaryTest, BadCommandLineExitsTwoWithAMessage) {
    for (const char* args : {"--bogus", "--script", "--seed many --script x", "--frames 0"}) {
        SCOPED_TRACE(args);
        const Outcome o = Lanedash(args);
        EXPECT_EQ(o.code, 2) << o.out;
        EXPECT_EQ(o.out.rfind("lanedash: ", 0), 0u) << o.out;
    }
    const Outcome missing = Lanedash("--script nowhere.script");
    EXPECT_EQ(missing.code, 2);
    EXPECT_NE(missing.out.find("cannot read script nowhere.script"), std::string::npos);
}

TEST_F(BinaryTest, OnlyAScriptFileOfSaneSizeIsRead) {
    fs::create_directories(dir / "folder");
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    std::ofstream(dir / "huge.script").close();
    fs::resize_file(dir / "huge.script", (16u << 20) + 1);
    struct Case {
        const char* args;
        const char* says;
    };
    for (const Case& c : {
             Case{"--script folder", "cannot read script folder: not a file"},
             Case{"--script /dev/zero", "cannot read script /dev/zero: not a file"},
             Case{"--script pipe", "cannot read script pipe: not a file"},
             Case{"--script huge.script", "script huge.script is over 16 MB"},
             Case{"--script test.script --prefs ''", "--prefs needs a value, got ''"},
             Case{"--script test.script --content nowhere",
                  "--content needs a directory with a scenes folder, got 'nowhere'"},
         }) {
        SCOPED_TRACE(c.args);
        const Outcome o = Lanedash(c.args, "step 1\n");
        EXPECT_EQ(o.code, 2) << o.out;
        EXPECT_NE(o.out.find(c.says), std::string::npos) << o.out;
    }
}

// A minute of level 1 as a restless player plays it: quick dashes to both sides, a retry
// pressed on every death screen, a pause, a reload in the middle of a run and the exit. Run
// under the sanitizers, it walks every path a session takes through the level's objects and
// routines (deaths, retries, rebuilt fields, a scene torn down mid-run).
std::string RestlessMinuteOfLevelOne() {
    std::string s = "seed 7\nprefs set-int Tutorial 1\nload \"Nivel 1\"\nstep 30\n";
    const std::string pause =
        "call LevelManager.PauseSystem\nstep 30\nexpect timeScale == 0\n"
        "call LevelManager.Resume\nstep 20\nexpect timeScale == 1\n";
    // Paused while the first rows are still far above the character.
    s += pause;
    // 36 frames a cycle: a minute at 60 Hz.
    for (int cycle = 0; cycle < 100; ++cycle) {
        const char* first = cycle % 2 == 0 ? "0.8 0.5" : "0.2 0.5";
        const char* second = cycle % 2 == 0 ? "0.2 0.5" : "0.8 0.5";
        for (const char* at : {first, second})
            s += std::string("touch down ") + at + "\nstep 10\ntouch up " + at + "\nstep 8\n";
        // The retry only acts once the death screen is up; any other press is ignored.
        s += "call Reset.Resetear\nexpect PersonajeController.DeathScreen.param.Death == false\n";
        if (cycle == 50) s += "load \"Nivel 1\"\nstep 30\n" + pause;
    }
    // Only a death stores a record before the exit does.
    s += "expect prefs.int Lvl1SegRecord >= 1\n";
    s += "call LevelManager.ExitButton\nrun 2\nexpect scene == \"MainMenu\"\n";
    return s;
}

TEST_F(BinaryTest, ARestlessMinuteOfLevelOneEndsInTheMenu) {
    const Outcome o = Lanedash("--script test.script", RestlessMinuteOfLevelOne());
    EXPECT_EQ(o.code, 0) << o.out;
}

}  // namespace
