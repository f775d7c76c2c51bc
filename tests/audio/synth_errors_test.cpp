/*
 * Feeds broken sound descriptions to the synth and compares the whole refusal text, so a message
 * has to name the file, the path to the wrong field and usually the value found there. Each row of
 * a table holds a test name, a description and the expected message, and becomes one parameterized
 * test. Small helpers wrap a valid effect or song around the part under test, so that a row shows
 * little more than its mistake.
 */
#include <gtest/gtest.h>

#include "AudioTestUtil.h"

using audiotest::Refusal;

namespace {

// Holds bare pointers and owns no text, so the strings behind them must live until the tests have
// run.
struct BadCase {
    const char* name;
    const char* json;
    const char* message;  // the whole message after "t.json: "
};

// Needs no state of its own and exists to carry one row to the test body.
class SynthRefuses : public ::testing::TestWithParam<BadCase> {};

TEST_P(SynthRefuses, NamingFileAndField) {
    EXPECT_EQ(Refusal(GetParam().json), std::string("t.json: ") + GetParam().message);
}

constexpr const char* kSine = R"("wave": "sine", "duration": 0.1, "freq": 440)";

std::string Effect(const std::string& extra) {
    return std::string("{") + kSine + ", " + extra + "}";
}

// A one-track song whose track is `track` (JSON members).
std::string Song(const std::string& track, const std::string& top = "") {
    // The text in top goes before "tracks" and must end with a comma, while track closes its
    // object and must not.
    return R"({"bpm": 120, )" + top + R"("tracks": [{"instrument": {"wave": "square"}, )" + track +
           "}]}";
}

// These are std::string because Effect and Song build their text at run time. Some rows depend on
// which check comes first: instrument_takes_no_duration has empty notes too, yet the instrument's
// field must be reported. The endless song is 1000 repeats of 1000 beats, and at 120 bpm a beat is
// 0.5 s, which gives the 500000 s in its message.
const std::string kCases[][3] = {
    {"unknown_wave", R"({"wave": "sqaure", "duration": 0.1, "freq": 440})",
     R"(wave: "sqaure" is not a wave (sine, square, triangle, saw, noise))"},
    {"negative_duration", R"({"wave": "sine", "duration": -1, "freq": 440})",
     "duration: must be > 0, got -1"},
    {"zero_duration", R"({"wave": "sine", "duration": 0, "freq": 440})",
     "duration: must be > 0, got 0"},
    {"missing_duration", R"({"wave": "sine", "freq": 440})", "duration: missing"},
    {"missing_freq", R"({"wave": "square", "duration": 0.1})", "freq: missing"},
    {"wrong_type", R"({"wave": "sine", "duration": "long", "freq": 440})",
     "duration: expected a number (got string)"},
    {"misspelt_field", Effect(R"("volme": 0.5)"), "volme: unknown field"},
    {"not_an_object", "[1, 2]", "expected an object (got array)"},
    {"sweep_curve", Effect(R"("lowpass": {"start": 100, "end": 200, "curve": "log"})"),
     R"(lowpass.curve: "log" is not linear or exp)"},
    {"sweep_missing_end", R"({"wave": "sine", "duration": 0.1, "freq": {"start": 100}})",
     "freq.end: missing"},
    {"duty_full", Effect(R"("duty": 1)"), "duty: must be > 0 and < 1, got 1"},
    {"volume_too_loud", Effect(R"("volume": 1.5)"), "volume: must be >= 0 and <= 1, got 1.5"},
    {"seed_not_whole", Effect(R"("seed": 1.5)"), "seed: expected a whole number (got number)"},
    {"nested_layer_field",
     R"({"voices": [{"wave": "sine", "duration": 0.1, "freq": 440},
                    {"wave": "sine", "duration": 0.1, "freq": 440,
                     "envelope": {"sustain": 2}}]})",
     "voices[1].envelope.sustain: must be >= 0 and <= 1, got 2"},
    {"no_layers", R"({"voices": []})", "voices: must not be empty"},
    {"bad_note", Song(R"("notes": ["C4", "D4", "E4", "H4"])"),
     R"(tracks[0].notes[3]: "H4" is not a note)"},
    {"bad_length", Song(R"("notes": ["C4:zero"])"),
     R"(tracks[0].notes[0]: "C4:zero": the length after ':' must be a number of beats > 0)"},
    {"negative_length", Song(R"("notes": ["C4:-1"])"),
     R"(tracks[0].notes[0]: "C4:-1": the length after ':' must be a number of beats > 0)"},
    {"note_not_text", Song(R"("notes": ["C4", 5])"),
     "tracks[0].notes[1]: expected a text (got number)"},
    {"missing_pattern", Song(R"("notes": ["*chorus"])"),
     R"(tracks[0].notes[0]: no pattern "chorus")"},
    {"bad_note_in_pattern",
     Song(R"("notes": ["*riff"])", R"("patterns": {"riff": ["C4", "X9"]}, )"),
     R"(patterns.riff[1]: "X9" is not a note)"},
    {"nested_pattern", Song(R"("notes": ["*a"])", R"("patterns": {"a": ["*b"], "b": ["C4"]}, )"),
     "patterns.a[0]: a pattern cannot play another pattern"},
    {"missing_bpm", R"({"tracks": [{"instrument": {"wave": "sine"}, "notes": ["C4"]}]})",
     "bpm: missing"},
    {"instrument_not_object", R"({"bpm": 120, "tracks": [{"instrument": 3, "notes": ["C4"]}]})",
     "tracks[0].instrument: expected an object (got number)"},
    {"instrument_takes_no_duration",
     R"({"bpm": 120, "tracks": [{"instrument": {"wave": "sine", "duration": 1}, "notes": []}]})",
     "tracks[0].instrument.duration: unknown field"},
    {"no_tracks", R"({"bpm": 120, "tracks": []})", "tracks: must not be empty"},
    {"silent_song", Song(R"("notes": [])"), "tracks: no track has any length"},
    {"repeat_zero", Song(R"("repeat": 0, "notes": ["C4"])"),
     "tracks[0].repeat: must be >= 1 and <= 1000, got 0"},
    {"loop_not_bool", Song(R"("notes": ["C4"])", R"("loop": "yes", )"),
     "loop: expected true or false (got string)"},
    {"endless_song", Song(R"("repeat": 1000, "notes": ["C4:1000"])"),
     "the song lasts 500000 s, longer than 600"},
};

std::vector<BadCase> Cases() {
    std::vector<BadCase> out;
    // The pointers lead into kCases, which lives as long as the program. The loop must keep taking
    // rows by reference, since pointers into a copied row would dangle after each pass.
    for (const auto& c : kCases) out.push_back({c[0].c_str(), c[1].c_str(), c[2].c_str()});
    return out;
}

// The row's name becomes part of the test's name, so names must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Descriptions, SynthRefuses, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The table always uses the default name t.json. This repeats the bad_note song under another
// name, which shows that the prefix comes from the caller and keeps its folders.
TEST(SynthRefuses, MessageStartsWithTheContentFileName) {
    EXPECT_EQ(Refusal(Song(R"("notes": ["C4", "D4", "E4", "H4"])"), "content/sounds/dash.json"),
              R"(content/sounds/dash.json: tracks[0].notes[3]: "H4" is not a note)");
}

}  // namespace
