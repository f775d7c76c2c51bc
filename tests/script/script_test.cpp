// Script mode in-process: commands, expressions, expectations and faults, with their output.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "ScratchDir.h"
#include "ScriptTestKit.h"
#include "platform/core/Random.h"
#include "platform/engine/Engine.h"

using scripttest::Result;
using scripttest::ScriptFixture;

namespace {

// A script and the whole output it must give (exit code 0).
struct Transcript {
    // The lambda at the end of the instantiation turns this into the test's suffix, so it must be
    // unique and hold only letters, digits and underscores.
    const char* name;
    // One command per line. A command that prints nothing, such as load or set, leaves no trace in
    // the expected output.
    const char* script;
    // This ends with the tally line, which reads "0 passed, 0 failed" because these scripts print
    // values and expect nothing.
    const char* output;
};

// The fixture supplies Run and the interface supplies GetParam. TestWithParam would not do here,
// since it brings in a second ::testing::Test base beside the fixture's own.
class TranscriptTest : public ScriptFixture, public ::testing::WithParamInterface<Transcript> {};

TEST_P(TranscriptTest, PrintsExactly) {
    const Result r = Run(GetParam().script);
    // The whole text is compared, so an extra line, a changed number format or a missing tally
    // fails the case.
    EXPECT_EQ(r.out, GetParam().output);
    EXPECT_EQ(r.code, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, TranscriptTest,
    ::testing::Values(
        Transcript{"clock_and_counts",
                   "launch\n"
                   "step 2\n"
                   "dt 0.05\n"
                   "run 0.1   # two frames of 0.05 s\n"
                   "print scene\n"
                   "print frame\n"
                   "print time\n"
                   "print realtime\n"
                   "print timeScale\n"
                   "print count.tag   Obstaculo\n"
                   "print count.name \"Row(Clone)\"\n"
                   "print count.contacts\n"
                   "print log.count\n"
                   "print log.last\n",
                   "scene = \"script\"\n"
                   "frame = 4\n"
                   "time = 0.133333\n"
                   "realtime = 0.133333\n"
                   "timeScale = 1\n"
                   "count.tag Obstaculo = 1\n"
                   "count.name \"Row(Clone)\" = 0\n"
                   "count.contacts = 0\n"
                   "log.count = 0\n"
                   "log.last = none\n"
                   "0 passed, 0 failed\n"},
        Transcript{"run_rounds_up_to_whole_frames",
                   "run 0.5\n"
                   "print frame\n"
                   "dt 0.05\n"
                   "run 0.11\n"
                   "print frame\n"
                   "run 0\n"
                   "print frame\n",
                   "frame = 30\n"
                   "frame = 33\n"
                   "frame = 33\n"
                   "0 passed, 0 failed\n"},
        Transcript{"paths_through_objects_and_references",
                   "load script\n"
                   "print Counter@Player.speed\n"
                   "print Counter@Player.other\n"
                   "print Counter@Player.other.object.name\n"
                   "print Counter@Player.target\n"
                   "print Counter@Player.target.position\n"
                   "print Counter@Player.target.localPosition.x\n"
                   "print Counter@Player.object.child[0].name\n"
                   "print Counter@Player.object.childCount\n"
                   "print Counter@Player.object.tag\n"
                   "print Gauge.object.Counter.label\n"
                   "print Gauge.object.InputWatch.enabled\n"
                   "print Counter@Player.job\n"
                   "print Counter@Player.job.none\n"
                   "print Counter@Player.rows\n"
                   "print Counter@Player.rows[0]\n"
                   "print Counter@Enemy.enabled\n"
                   "print Counter@\"Enemy\".object.active\n"
                   "print Counter@Enemy.target.exists\n"
                   "print Gauge.size\n"
                   "print Gauge.tint\n"
                   "print Gauge.title\n"
                   "print Gauge.param.Speed\n",
                   "Counter@Player.speed = 5\n"
                   "Counter@Player.other = Counter@\"Enemy\"\n"
                   "Counter@Player.other.object.name = \"Enemy\"\n"
                   "Counter@Player.target = \"Shield\"\n"
                   "Counter@Player.target.position = (1, -6.5)\n"
                   "Counter@Player.target.localPosition.x = 1\n"
                   "Counter@Player.object.child[0].name = \"Shield\"\n"
                   "Counter@Player.object.childCount = 1\n"
                   "Counter@Player.object.tag = \"Player\"\n"
                   "Gauge.object.Counter.label = \"hi\"\n"
                   "Gauge.object.InputWatch.enabled = true\n"
                   "Counter@Player.job = none\n"
                   "Counter@Player.job.none = true\n"
                   "Counter@Player.rows = [\"Row\"]\n"
                   "Counter@Player.rows[0] = \"Row\"\n"
                   "Counter@Enemy.enabled = false\n"
                   "Counter@\"Enemy\".object.active = true\n"
                   "Counter@Enemy.target.exists = false\n"
                   "Gauge.size = (1, 2)\n"
                   "Gauge.tint = (1, 1, 1, 1)\n"
                   "Gauge.title = \"Best \\\"run\\\"\"\n"
                   "Gauge.param.Speed = 1\n"
                   "0 passed, 0 failed\n"},
        Transcript{"calls_with_words_or_parentheses",
                   "load script\n"
                   "call Counter@Player.Bump\n"
                   "call Gauge.Fill 0.75\n"
                   "call Gauge.Fill(1)\n"
                   "print Counter@Player.speed\n"
                   "print Counter@Player.Twice(21)\n"
                   "print Gauge.level\n"
                   "print Gauge.IsFull()\n"
                   "print Counter@Player.other.Twice( 4 )\n",
                   "Counter@Player.speed = 6\n"
                   "Counter@Player.Twice(21) = 42\n"
                   "Gauge.level = 1\n"
                   "Gauge.IsFull() = true\n"
                   "Counter@Player.other.Twice( 4 ) = 8\n"
                   "0 passed, 0 failed\n"},
        Transcript{"arguments_that_name_objects_or_components",
                   "load script\n"
                   "call Gauge.Pick Counter@Player.target\n"
                   "print Gauge.picked\n"
                   "call Gauge.Pick Counter@Enemy\n"
                   "print Gauge.picked\n"
                   "call Gauge.Say Counter@Player.speed\n"
                   "print Gauge.said\n"
                   "call Gauge.Say \"Counter@Player.target\"\n"
                   "print Gauge.said\n"
                   "call Gauge.Say no.such.thing\n"
                   "print Gauge.said\n",
                   "Gauge.picked = \"Shield\"\n"
                   "Gauge.picked = \"Enemy\"\n"
                   "Gauge.said = \"Counter@Player.speed\"\n"
                   "Gauge.said = \"Counter@Player.target\"\n"
                   "Gauge.said = \"no.such.thing\"\n"
                   "0 passed, 0 failed\n"},
        Transcript{"set_writes_fields_state_and_members",
                   "load script\n"
                   "set Counter@Player.speed 9\n"
                   "set Counter@Player.label two words\n"
                   "set Gauge.title \"12\"\n"
                   "set Counter@Player.starts 40\n"
                   "set Gauge.size (3, 4)\n"
                   "set Gauge.tint (1, 0, 0)\n"
                   "set Gauge.lit true\n"
                   "set Counter@Player.other none\n"
                   "set Counter@Enemy.other Counter@Player\n"
                   "set Counter@Enemy.target Counter@Player.object\n"
                   "set Counter@Enemy.enabled true\n"
                   "set Counter@Player.target.active false\n"
                   "set Gauge.param.Speed 2.5\n"
                   "print Counter@Player.speed\n"
                   "print Counter@Player.label\n"
                   "print Gauge.title\n"
                   "print Counter@Player.starts\n"
                   "print Gauge.size\n"
                   "print Gauge.tint\n"
                   "print Gauge.lit\n"
                   "print Counter@Player.other\n"
                   "print Counter@Enemy.other.speed\n"
                   "print Counter@Enemy.target.name\n"
                   "print Counter@Enemy.enabled\n"
                   "print Counter@Player.target.active\n"
                   "print Gauge.param.Speed\n",
                   "Counter@Player.speed = 9\n"
                   "Counter@Player.label = \"two words\"\n"
                   "Gauge.title = \"12\"\n"
                   "Counter@Player.starts = 40\n"
                   "Gauge.size = (3, 4)\n"
                   "Gauge.tint = (1, 0, 0, 1)\n"
                   "Gauge.lit = true\n"
                   "Counter@Player.other = none\n"
                   "Counter@Enemy.other.speed = 9\n"
                   "Counter@Enemy.target.name = \"Player\"\n"
                   "Counter@Enemy.enabled = true\n"
                   "Counter@Player.target.active = false\n"
                   "Gauge.param.Speed = 2.5\n"
                   "0 passed, 0 failed\n"},
        Transcript{"input_reaches_the_routing_phase_of_the_next_frame",
                   "load script\n"
                   "touch down 0.25 0.75\n"
                   "touch up 0.25 0.75\n"
                   "key down Left\n"
                   "print InputWatch.Events()\n"
                   "step 1\n"
                   "key up Left\n"
                   "step 1\n"
                   "print InputWatch.Events()\n",
                   "InputWatch.Events() = \"\"\n"
                   "InputWatch.Events() = \"down 0.25 0.75; up 0.25 0.75; keydown Left; keyup "
                   "Left\"\n"
                   "0 passed, 0 failed\n"},
        Transcript{"prefs_in_memory",
                   "prefs set-int Best 12\n"
                   "prefs set-float Volume 0.5\n"
                   "print prefs.int Best\n"
                   "print prefs.float Volume\n"
                   "print prefs.int Volume\n"
                   "prefs clear\n"
                   "print prefs.int Best\n",
                   "prefs.int Best = 12\n"
                   "prefs.float Volume = 0.5\n"
                   "prefs.int Volume = 0\n"
                   "prefs.int Best = 0\n"
                   "0 passed, 0 failed\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScriptFixture, SetPositionIsATeleportAndLocalPositionIsNot) {
    // The local write comes first, so that Jumped() is seen false before the world write turns it
    // true. The last line checks that the child follows its parent: Shield sits one unit to the
    // right of Player, so moving Player to (2, 3) puts it at (3, 3).
    const Result r =
        Run("load script\n"
            "set Counter@Player.object.localPosition (0, -1)\n"
            "expect Gauge.Jumped() == false\n"
            "set Counter@Player.object.position (2, 3)\n"
            "expect Gauge.Jumped() == true\n"
            "expect Counter@Player.object.position == (2, 3)\n"
            "expect Counter@Player.target.position == (3, 3)\n");
    EXPECT_EQ(r.code, 0) << r.out;
    // The exit code alone would not show that all four expectations were counted, so the tally is
    // checked too.
    EXPECT_NE(r.out.find("4 passed, 0 failed"), std::string::npos) << r.out;
}

TEST_F(ScriptFixture, ExpectationsCompareNumbersTextsBooleansVectorsAndNone) {
    // Each line picks a comparison that a simpler rule would get wrong. The field holds 0.1 as a
    // float, which differs from the double 0.1, so == has to compare at float precision. The title
    // "10" is greater than 9 only as a number, since as text "1" sorts before "9". The label "hi"
    // against hj stays a text comparison. An object compares equal to its bare name, and a missing
    // reference to none. The ~= lines are off by 0.00005 and 0.00001, both within its tolerance.
    const Result r =
        Run("load script\n"
            "set Gauge.level 0.1\n"
            "expect Gauge.level == 0.1\n"  // float precision, not double
            "expect Gauge.level ~= 0.10005\n"
            "expect Gauge.level < 0.2\n"
            "expect Counter@Player.speed == 5.0\n"  // numbers, not texts
            "expect Counter@Player.speed >= 5\n"
            "expect Counter@Player.speed != 4\n"
            "expect Counter@Player.label == hi\n"
            "expect Counter@Player.label == \"hi\"\n"
            "expect Counter@Player.label < hj\n"
            "set Gauge.title 10\n"
            "expect Gauge.title > 9\n"  // a text that reads as a number compares as one
            "expect Gauge.title == \"Best \\\"run\\\"\"\n"
            "expect Gauge.lit == false\n"
            "expect Counter@Player.other.object.name == Enemy\n"
            "expect Counter@Player.other.object == Enemy\n"
            "expect Counter@Enemy.other == none\n"
            "expect Counter@Player.target.position == (1, -6.5)\n"
            "expect Counter@Player.target.position ~= (1.00001, -6.5)\n"
            "expect Counter@Player.target.position != (1, 6.5)\n"
            "expect scene == script\n"
            "expect count.tag Obstaculo == 1\n"
            "expect Counter@Player.Twice(2) == 4\n");
    // Code 1 means that the script ran to its end with a failed expectation; a fault that stops
    // the script gives 2.
    EXPECT_EQ(r.code, 1) << r.out;
    // Exactly the one deliberately wrong expectation (the title is no longer that text) fails.
    EXPECT_NE(r.out.find("FAIL: line 14: Gauge.title = \"10\", expected == \"Best \\\"run\\\"\"\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("\n20 passed, 1 failed\n"), std::string::npos) << r.out;
}

TEST_F(ScriptFixture, FailedExpectationIsReportedAndTheScriptGoesOn) {
    const Result r =
        Run("load script\n"
            "\n"
            "# the speed the scene sets\n"
            "expect Counter@Player.speed == 6\n"
            "expect Counter@Player.speed == 5\n");
    // A failure prints the value found beside the one expected, while a pass prints only its line
    // number.
    EXPECT_EQ(r.out,
              "FAIL: line 4: Counter@Player.speed = 5, expected == 6\n"
              "ok: line 5\n"
              "1 passed, 1 failed\n");
    // The pass on the last line does not clear the earlier failure from the exit code.
    EXPECT_EQ(r.code, 1);
}

TEST_F(ScriptFixture, SeedMakesTheRandomSourceRepeat) {
    // The expected numbers come from the engine's own generator with the same seed, not from
    // constants, so the test still holds if the generator's algorithm changes. It relies on
    // Gauge.Lane taking exactly one Range draw per call with the same bounds.
    platform::Random r(5);
    std::string expected;
    // Three draws, to match the three print lines below; the two counts must change together.
    for (int i = 0; i < 3; ++i)
        expected += "Gauge.Lane(0, 3) = " + std::to_string(r.Range(0, 3)) + "\n";
    const std::string draws =
        "print Gauge.Lane(0, 3)\nprint Gauge.Lane(0, 3)\nprint Gauge.Lane(0, 3)\n";
    // The seed follows load, so nothing that happens during loading can shift the draws. The
    // second seed must rewind the source: six lines in all, the same three twice.
    const Result out = Run("load script\nseed 5\n" + draws + "seed 5\n" + draws);
    EXPECT_EQ(out.out, expected + expected + "0 passed, 0 failed\n");

    // This is set only after the first Run, which has to get its seed from the script. Here the
    // load comes after seeding, so the match also requires that loading this scene leaves the
    // source at its first draw.
    options.seed = 5;  // --seed: the same draws without a seed command
    EXPECT_EQ(Run("load script\n" + draws).out, expected + "0 passed, 0 failed\n");
}

// A dump writes every field, by name, to its float's last digit and leaves the game as it was:
// the random source's next draw, shown in the dump, is the draw the game then takes.
TEST_F(ScriptFixture, DumpShowsEveryFieldExactlyAndChangesNothing) {
    // The wide range makes it very unlikely that a source moved on by one draw would give the same
    // number by chance.
    const std::string draw = "print Gauge.Lane(0, 1000000)\n";
    // This is the reference run: its output is just the draw and the tally, with no dump before
    // them.
    const Result plain = Run("load script\nseed 5\n" + draw);
    // The dump sits between the seed and the draw, where a number taken from the source while
    // dumping would change what is printed next. The level is set to 0.1 because a float cannot
    // hold it exactly, which shows whether the dump writes enough digits.
    const Result dumped = Run("load script\nseed 5\nset Gauge.level 0.1\ndump\n" + draw);
    ASSERT_EQ(dumped.code, 0) << dumped.out;
    // Everything after the dump must equal the reference run byte for byte, which checks both the
    // draw and the tally.
    EXPECT_TRUE(dumped.out.ends_with(plain.out)) << dumped.out;

    const std::string& d = dumped.out;
    // No step has run, so frame and time are still 0. The header ends in the number that is
    // checked at the end of this test.
    EXPECT_TRUE(d.starts_with("frame 0 time 0 timeScale 1 scene \"script\" clones 0 next-random "))
        << d;
    // print shows 0.1; the dump tells 0.1f from a value one bit away.
    EXPECT_NE(d.find("\n  Gauge enabled anchor=\"Player\" level=0.100000001 lit=false picked=\"\" "
                     "said=\"\" size=(1, 2) tint=(1, 1, 1, 1) title=\"Best \\\"run\\\"\"\n"),
              std::string::npos)
        << d;
    EXPECT_NE(d.find("\n\"Player\" tag "), std::string::npos) << d;
    // A fresh generator with the script's seed stands where the script's source stood at the dump,
    // before any draw. The dump shows what Range(0, 2^30) would give next, so the bounds here must
    // match the ones it uses.
    platform::Random next(5);
    const std::string drawn = std::to_string(next.Range(0, 1 << 30));
    // The newline after the number stops a longer number with the same leading digits from
    // matching.
    EXPECT_NE(d.find("next-random " + drawn + "\n"), std::string::npos) << d;
}

TEST_F(ScriptFixture, LaunchOpensTheSceneGivenOnTheCommandLineInstead) {
    // The option replaces the scene that launch opens by default, with no change to the script.
    options.firstScene = "second";
    // The label is read from a component in the scene, so the test checks the loaded content as
    // well as the scene's name. Plain Counter is enough here because the class has a single live
    // component; with two, as in the first scene, it would be an error.
    const Result r = Run("launch\nexpect scene == second\nexpect Counter.label == second\n");
    EXPECT_EQ(r.code, 0) << r.out;
}

// The frames of a run: rounded up, never a conversion past the integer's range.
struct FrameCount {
    // Both are in seconds. They are doubles so that the table can hold NaN and values far beyond
    // any integer.
    double seconds, frameTime;
    // Needs 64 bits: a day of 0.00001 s frames is 8640000000, more than 32 bits can hold.
    std::int64_t frames;
};

// Converting a double to an integer type that cannot hold it is undefined in C++, so the quotient
// has to be limited before the conversion, not after.
TEST(FramesFor, RoundsUpAndSaturatesInsteadOfOverflowing) {
    using platform::Engine;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // 0.11 / 0.05 is 2.2 and rounds up to 3, while half a second of 1/60 s frames must stay 30 and
    // not slip to 31 through rounding error. Zero or negative seconds, a zero frame time and NaN
    // on either side all give 0 frames. The last two quotients, 1e300 and 2e301, are cut to
    // kMaxFrames.
    for (const FrameCount& c :
         {FrameCount{0.5, 1.0 / 60, 30}, FrameCount{0.11, 0.05, 3}, FrameCount{0, 0.05, 0},
          FrameCount{-1, 0.05, 0}, FrameCount{1, 0, 0}, FrameCount{nan, 0.05, 0},
          FrameCount{1, nan, 0}, FrameCount{86400, 0.00001, 8640000000},
          FrameCount{1, 1e-300, Engine::kMaxFrames}, FrameCount{1e300, 0.05, Engine::kMaxFrames}})
        EXPECT_EQ(Engine::FramesFor(c.seconds, c.frameTime), c.frames)
            << c.seconds << " s of " << c.frameTime;
}

TEST_F(ScriptFixture, AByteOrderMarkBeforeTheFirstCommandIsSkipped) {
    // The three bytes are the UTF-8 byte order mark. A hex escape runs on through every hex digit
    // after it, and it ends here only because "l" is not one. A command starting with a letter
    // from a to f would need the literal split in two.
    const Result r = Run("\xEF\xBB\xBFload script\nexpect scene == script\n");
    EXPECT_EQ(r.out, "ok: line 2\n1 passed, 0 failed\n");
    EXPECT_EQ(r.code, 0);
}

// A script fault stops the run: the message names the line, the tally shows what ran before.
struct Fault {
    // Used as the test's suffix, under the same naming rules as a transcript's name.
    const char* name;
    const char* script;
    const char* error;  // the line after "error: "
};

// A separate class from TranscriptTest, because a parameterized fixture is tied to one parameter
// type.
class FaultTest : public ScriptFixture, public ::testing::WithParamInterface<Fault> {};

TEST_P(FaultTest, StopsWithExitTwoNamingTheLine) {
    // The expectation in front proves that results from before the fault are kept. The one behind
    // must never run: it would pass, since no case gets to advance a frame, and would show up as a
    // second "ok" line and a tally of 2.
    const Result r = Run(std::string("load script\nexpect frame == 0\n") + GetParam().script +
                         "\nexpect frame == 0\n");
    // The error line takes the place of the faulty command's output, and the tally is still
    // printed after it.
    EXPECT_EQ(r.out,
              std::string("ok: line 2\nerror: ") + GetParam().error + "\n1 passed, 0 failed\n");
    // Code 2 sets a script that could not go on apart from one whose expectations failed, which
    // gives 1.
    EXPECT_EQ(r.code, 2);
}

// Many cases sit just past a limit. Step and run share a cap of 5184000 frames, which is a day at
// 60 frames a second. A step is also held to a day of game time: at dt 0.1 that is 864000 frames,
// so 864001 is refused though far below the cap. At dt 0.0001, 2147483647 frames break both limits
// and the cap is the one reported. 4294967297 is 2^32 + 1, which would wrap to 1 in 32 bits. 3e9
// is beyond a 32-bit int, and 1e39 is beyond a float, whose largest value is about 3.4e38.
INSTANTIATE_TEST_SUITE_P(
    Faults, FaultTest,
    ::testing::Values(
        Fault{"unknown_command", "dance", "line 3: unknown command \"dance\""},
        Fault{"dump_with_arguments", "dump Gauge", "line 3: usage: dump"},
        Fault{"unknown_class", "print Nope.speed", "line 3: unknown class \"Nope\""},
        Fault{"ambiguous_class", "print Counter.speed",
              "line 3: 2 live Counter components; name one as Counter@OBJECT"},
        Fault{"no_such_object", "call Counter@Ghost.Bump",
              "line 3: no live Counter on an object named \"Ghost\""},
        Fault{"unknown_field", "print Counter@Player.sped",
              "line 3: Counter has no field or member \"sped\""},
        Fault{"operation_without_parentheses", "print Gauge.IsFull",
              "line 3: Gauge.IsFull is an operation: call it with parentheses"},
        Fault{"unknown_object_member", "print Gauge.object.wings",
              "line 3: Gauge.object (object \"Player\") has no member, part or component "
              "\"wings\""},
        Fault{"member_of_none", "print Counter@Enemy.other.speed",
              "line 3: Counter@Enemy.other is none"},
        Fault{"index_out_of_range", "print Counter@Player.rows[1]",
              "line 3: Counter@Player.rows has 1 entries, no [1]"},
        Fault{"operation_argument_count", "call Counter@Player.Twice",
              "line 3: Counter.Twice: takes 1 argument(s), got 0"},
        Fault{"operation_argument_type", "print Counter@Player.Twice(\"two\")",
              "line 3: Counter.Twice: bad argument"},
        Fault{"required_reference_to_none", "set Gauge.anchor none",
              "line 3: cannot set Gauge.anchor to none: required, but names nothing"},
        Fault{"value_out_of_range", "set Gauge.level 2",
              "line 3: cannot set Gauge.level to 2: must be from 0 to 1, got 2"},
        Fault{"operation_argument_beyond_int", "print Counter@Player.Twice(3e9)",
              "line 3: Counter.Twice: bad argument"},
        Fault{"field_value_beyond_int", "set Counter@Player.speed 1e300",
              "line 3: cannot set Counter@Player.speed to 1e300: must be a finite number, got inf"},
        Fault{"bad_field_value", "set Counter@Player.speed fast",
              "line 3: cannot set Counter@Player.speed to fast: expected a whole number"},
        Fault{"unsettable_member", "set Gauge.object.name Bob",
              "line 3: Gauge.object.name cannot be set (an object's active, position, "
              "localPosition and localScale can)"},
        Fault{"bad_step", "step -1", "line 3: step takes a whole number 0 or more, got -1"},
        Fault{"bad_dt", "dt 0.5",
              "line 3: dt takes seconds from 0.0001 to 0.1 (the game's longest frame), got 0.5"},
        Fault{"dt_below_the_shortest_frame", "dt 0.00001",
              "line 3: dt takes seconds from 0.0001 to 0.1 (the game's longest frame), got "
              "0.00001"},
        Fault{"dt_vanishingly_small", "dt 1e-300",
              "line 3: dt takes seconds from 0.0001 to 0.1 (the game's longest frame), got "
              "1e-300"},
        Fault{"run_of_too_many_frames", "dt 0.0001\nrun 86400",
              "line 4: run 86400 at dt 0.0001 is 864000000 frames; one command runs at most "
              "5184000"},
        Fault{"step_of_too_many_frames", "dt 0.0001\nstep 2147483647",
              "line 4: step 2147483647 is 2147483647 frames; one command runs at most 5184000"},
        Fault{"step_beyond_32_bits", "step 4294967297",
              "line 3: step 4294967297 is 4294967297 frames; one command runs at most 5184000"},
        Fault{"touch_off_screen", "touch down 1.5 0",
              "line 3: usage: touch down|up|move X Y (X and Y from 0 to 1 across the screen)"},
        Fault{"expect_without_operator", "expect frame 0",
              "line 3: usage: expect EXPR OP VALUE (OP: == != < <= > >= ~=)"},
        Fault{"near_on_texts", "expect scene ~= script",
              "line 3: ~= compares numbers, got \"script\""},
        Fault{"builtin_arity", "print prefs.int", "line 3: prefs.int takes one word"},
        Fault{"unclosed_quote", "print count.name \"Row", "line 3: unclosed quote"},
        Fault{"unknown_escape", "print count.name \"Ro\\w\"",
              "line 3: unknown escape \\w in a quoted text"},
        Fault{"step_beyond_a_day", "dt 0.1\nstep 864001",
              "line 4: step runs at most a day of game time (864000 frames of the current dt), "
              "got 864001"},
        Fault{"run_beyond_a_day", "run 1e300",
              "line 3: run takes seconds from 0 to a day, got 1e300"},
        Fault{"prefs_float_too_large", "prefs set-float Volume 1e39",
              "line 3: prefs set-float takes a number a float can hold, got 1e39"},
        Fault{"index_too_large", "print Counter@Player.object.child[99999999999999999999]",
              "line 3: bad path \"Counter@Player.object.child[99999999999999999999]\": index "
              "99999999999999999999 is too large"},
        Fault{"screenshot_not_png", "screenshot x.jpg",
              "line 3: screenshot writes PNG: give a file name ending in .png, got x.jpg"},
        Fault{"purchase_reason", "purchase answer fail Tired",
              "line 3: purchase: unknown reason Tired (\"PurchasingUnavailable\", "
              "\"ExistingPurchasePending\", \"ProductUnavailable\", \"PaymentDeclined\", "
              "\"UserCancelled\", \"Unknown\")"},
        Fault{"purchase_usage", "purchase network wifi",
              "line 3: usage: purchase network none|carrier|lan | purchase init ok|REASON | "
              "purchase product ID available|unavailable|missing | purchase answer "
              "complete|other ID|fail REASON|dialogue"},
        Fault{"scene_refused", "load bad_field",
              "line 3: content/scenes/bad_field.json: A/Kid: Counter: unknown field \"sped\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScriptFixture, FilePrefsLastAcrossRunsAndClearEmptiesTheFile) {
    const test_support::ScratchDir dir;
    // The options belong to the fixture, so all three runs below use this one file, and it is the
    // only thing that carries values from one to the next.
    options.prefsPath = (dir / "prefs.json").string();

    // 0.25 is exact in binary, so the == in the next run does not depend on how the file rounds
    // floats.
    EXPECT_EQ(Run("prefs set-int Best 12\nprefs set-float Volume 0.25\n").code, 0);
    EXPECT_EQ(Run("expect prefs.int Best == 12\nexpect prefs.float Volume == 0.25\n"
                  "prefs clear\nexpect prefs.int Best == 0\n")
                  .out,
              "ok: line 1\nok: line 2\nok: line 4\n3 passed, 0 failed\n");
    // A third run is needed to show that the clear reached the file and not just the values in
    // memory. A missing preference reads as 0, whether int or float.
    EXPECT_EQ(Run("expect prefs.int Best == 0\nexpect prefs.float Volume == 0\n").code, 0);
}

}  // namespace
