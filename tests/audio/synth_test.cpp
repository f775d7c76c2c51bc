#include <gtest/gtest.h>

#include <numeric>

#include "AudioTestUtil.h"
#include "platform/audio/Synth.h"

using namespace platform;
using audiotest::MeasuredHz;
using audiotest::Peak;
using audiotest::Synth;

namespace {

constexpr int kRate = kSampleRate;

// A steady tone whose envelope never hides a crossing.
std::string SineSweep(double from, double to, const char* curve, double seconds) {
    return R"({"wave": "sine", "duration": )" + std::to_string(seconds) +
           R"(, "freq": {"start": )" + std::to_string(from) + R"(, "end": )" + std::to_string(to) +
           R"(, "curve": ")" + curve + R"("}, "envelope": {"attack": 0, "release": 0}})";
}

TEST(Synth, SameDescriptionGivesSameSamplesWhateverCameBefore) {
    // Noise, layers and music: everything seeded, nothing shared between clips.
    const std::string noisy = R"({"voices": [
        {"wave": "noise", "duration": 0.2, "freq": 3000, "lowpass": 2000},
        {"wave": "noise", "duration": 0.2},
        {"wave": "square", "duration": 0.2, "freq": {"start": 300, "end": 900, "curve": "exp"},
         "vibrato": {"rate": 6, "depth": 0.5}}]})";
    const std::string song = R"({"bpm": 150, "tracks": [
        {"instrument": {"wave": "noise", "envelope": {"decay": 0.05, "sustain": 0}},
         "notes": ["C6", "C8:0.5", "-:0.5"]},
        {"instrument": {"wave": "saw"}, "notes": ["A4", "C5"]}]})";
    const auto a = Synth(noisy);
    const auto s = Synth(song);
    EXPECT_EQ(Synth(noisy).samples, a.samples);
    EXPECT_EQ(Synth(song).samples, s.samples);
    EXPECT_GT(Peak(a.samples), 1000);  // not trivially equal because silent
}

TEST(Synth, NoiseSeedsChangeTheNoiseAndLayersDoNotCancel) {
    const auto one = Synth(R"({"wave": "noise", "duration": 0.1, "seed": 1})");
    const auto two = Synth(R"({"wave": "noise", "duration": 0.1, "seed": 2})");
    EXPECT_NE(one.samples, two.samples);
    // Two unseeded noise layers get different seeds: identical layers would sum to a doubled
    // copy of one, different ones do not.
    const auto layered = Synth(R"({"voices": [{"wave": "noise", "duration": 0.1, "volume": 0.4},
                                              {"wave": "noise", "duration": 0.1, "volume": 0.4}]})");
    const auto single = Synth(R"({"wave": "noise", "duration": 0.1, "volume": 0.8})");
    EXPECT_NE(layered.samples, single.samples);
}

struct LengthCase {
    const char* name;
    const char* json;
    std::size_t frames;
    int channels;
};

class SynthLength : public ::testing::TestWithParam<LengthCase> {};

TEST_P(SynthLength, FramesAndChannels) {
    const auto c = Synth(GetParam().json);
    EXPECT_EQ(c.sampleRate, kRate);
    EXPECT_EQ(c.channels, GetParam().channels);
    EXPECT_EQ(c.frames(), GetParam().frames);
    EXPECT_EQ(c.samples.size(), GetParam().frames * GetParam().channels);
}

INSTANTIATE_TEST_SUITE_P(
    Clips, SynthLength,
    ::testing::Values(
        LengthCase{"effect", R"({"wave": "sine", "duration": 0.5, "freq": 440})", kRate / 2, 1},
        // A layer that starts late makes the clip as long as its end.
        LengthCase{"delayed_layer", R"({"voices": [
            {"wave": "sine", "duration": 0.2, "freq": 440},
            {"wave": "saw", "duration": 0.3, "freq": 220, "delay": 0.4}]})",
                   kRate * 7 / 10, 1},
        LengthCase{"panned_is_stereo",
                   R"({"wave": "triangle", "duration": 0.1, "freq": 300, "pan": -0.5})", kRate / 10,
                   2},
        LengthCase{"never_empty", R"({"wave": "sine", "duration": 0.000001, "freq": 440})", 1, 1},
        // A loop is exactly its beats: 4 at 120 bpm, rests included, tails wrapped.
        LengthCase{"loop", R"({"bpm": 120, "tracks": [{"instrument": {"wave": "square",
            "envelope": {"release": 0.3}}, "notes": ["C4", "-:2", "E4"]}]})",
                   2 * kRate, 1},
        // The longest track sets the length; repeat multiplies a track; beat sets the default.
        LengthCase{"repeat_and_beat", R"({"bpm": 60, "tracks": [
            {"instrument": {"wave": "sine"}, "notes": ["C4", "D4"]},
            {"instrument": {"wave": "sine"}, "beat": 0.5, "repeat": 3, "notes": ["C5", "-"]}]})",
                   3 * kRate, 1},
        // A one-shot jingle keeps its last note's release: 3 beats + 0.9 of the last beat held
        // (3.9 s) + 0.25 s of release, in samples.
        LengthCase{"jingle_keeps_tail", R"({"bpm": 60, "loop": false, "tracks": [
            {"instrument": {"wave": "sine", "envelope": {"release": 0.25}},
             "notes": ["C5", "E5", "G5", "C6"]}]})",
                   static_cast<std::size_t>(std::llround(3.9 * kRate) + std::llround(0.25 * kRate)),
                   1}),
    [](const auto& info) { return std::string(info.param.name); });

struct SweepCase {
    const char* curve;
    double from, to;
};

class SynthSweep : public ::testing::TestWithParam<SweepCase> {};

TEST_P(SynthSweep, StartsAndEndsOnItsFrequencies) {
    const SweepCase& sweep = GetParam();  // named fields: a lambda may not capture a binding
    const char* curve = sweep.curve;
    const double from = sweep.from, to = sweep.to;
    const double secs = 1.0;
    const auto c = Synth(SineSweep(from, to, curve, secs));
    auto expected = [&](double t) {
        const double x = t / secs;
        return std::string(curve) == "exp" ? from * std::pow(to / from, x) : from + (to - from) * x;
    };
    // Windows short enough that the sweep barely moves within them, compared at their middle.
    auto check = [&](double a, double b) {
        const auto p = audiotest::Measure(c, a, b);
        EXPECT_NEAR(p.hz, expected(p.at), expected(p.at) * 0.005) << curve << " at " << p.at;
    };
    check(0, 0.03);
    check(secs - 0.03, secs);
    // Midway tells the curves apart: exp passes the geometric mean, linear the arithmetic one.
    check(0.49, 0.51);
}

INSTANTIATE_TEST_SUITE_P(Curves, SynthSweep,
                         ::testing::Values(SweepCase{"linear", 200, 1200},
                                           SweepCase{"exp", 200, 1200}, SweepCase{"exp", 1600, 100},
                                           SweepCase{"linear", 900, 300}),
                         [](const auto& info) {
                             const auto& p = info.param;
                             return std::string(p.curve) + "_" +
                                    std::to_string(static_cast<int>(p.from)) + "_" +
                                    std::to_string(static_cast<int>(p.to));
                         });

TEST(Synth, NotesPlayTheirPitchAtTheirBeat) {
    // 60 bpm: one beat a second. A4 for a beat, a rest, then C5.
    const auto c = Synth(R"({"bpm": 60, "tracks": [{"instrument": {"wave": "sine",
        "envelope": {"attack": 0, "release": 0}}, "gate": 1, "notes": ["A4", "-", "C5"]}]})");
    EXPECT_NEAR(MeasuredHz(c, 0.1, 0.9), 440, 1);
    EXPECT_EQ(Peak(c.samples, kRate + 10, 2 * kRate - 10), 0);
    EXPECT_NEAR(MeasuredHz(c, 2.1, 2.9), 523.25, 1);
}

TEST(Synth, TransposeAndPatternsExpandInPlace) {
    const auto viaPattern = Synth(R"({"bpm": 120, "patterns": {"p": ["A3", "-:0.5"]},
        "tracks": [{"instrument": {"wave": "triangle"}, "transpose": 12,
                    "notes": ["*p", "C4:0.5", "*p"]}]})");
    const auto spelled = Synth(R"({"bpm": 120, "tracks": [{"instrument": {"wave": "triangle"},
        "notes": ["A4", "-:0.5", "C5:0.5", "A4", "-:0.5"]}]})");
    EXPECT_EQ(viaPattern.samples, spelled.samples);
}

TEST(Synth, LoopWrapsTheLastTailToTheStart) {
    // The only note is the last beat; its long release must sound at the loop's start.
    const std::string song = R"({"bpm": 120, "loop": LOOP, "tracks": [{"instrument": {
        "wave": "sine", "envelope": {"release": 0.2}}, "notes": ["-:3", "A4"]}]})";
    auto with = [&](const char* loop) {
        std::string s = song;
        s.replace(s.find("LOOP"), 4, loop);
        return Synth(s);
    };
    const auto looped = with("true");
    const auto once = with("false");
    const std::size_t tail = kRate / 10;
    EXPECT_GT(Peak(looped.samples, 0, tail), 1000);
    EXPECT_EQ(Peak(once.samples, 0, tail), 0);
    EXPECT_TRUE(looped.loops);
    EXPECT_FALSE(once.loops);
}

TEST(Synth, EnvelopeShapesTheLevel) {
    // Instant attack: full level at once; sustain 0.5 after the decay; silent at the very end
    // once the release has run.
    const auto c = Synth(R"({"wave": "square", "duration": 0.5, "freq": 100, "duty": 0.5,
        "envelope": {"attack": 0, "decay": 0.1, "sustain": 0.5, "release": 0.1}})");
    const int full = 32767;
    EXPECT_GT(Peak(c.samples, 0, kRate / 100), full * 9 / 10);
    EXPECT_NEAR(Peak(c.samples, kRate / 4, kRate / 4 + kRate / 50), full / 2, full / 20);
    EXPECT_LT(Peak(c.samples, c.samples.size() - 20), full / 50);
    // A percussive envelope (no sustain) is silent after its decay, however long the note.
    const auto hit = Synth(R"({"wave": "noise", "duration": 0.5,
        "envelope": {"attack": 0, "decay": 0.05, "sustain": 0, "release": 0}})");
    EXPECT_EQ(Peak(hit.samples, kRate / 10), 0);
}

TEST(Synth, PanPutsTheSoundOnOneSide) {
    const auto c = Synth(R"({"wave": "sine", "duration": 0.1, "freq": 440, "pan": 1})");
    ASSERT_EQ(c.channels, 2);
    int left = 0, right = 0;
    for (std::size_t i = 0; i < c.frames(); ++i) {
        left = std::max(left, std::abs(int{c.samples[2 * i]}));
        right = std::max(right, std::abs(int{c.samples[2 * i + 1]}));
    }
    EXPECT_EQ(left, 0);
    EXPECT_GT(right, 30000);
}

TEST(Synth, LoudLayersClipInsteadOfWrapping) {
    // Three full-scale layers: a wrap-around in the 16-bit conversion would flip signs.
    const auto c = Synth(R"({"voices": [
        {"wave": "square", "duration": 0.05, "freq": 100, "envelope": {"attack": 0}},
        {"wave": "square", "duration": 0.05, "freq": 100, "envelope": {"attack": 0}},
        {"wave": "square", "duration": 0.05, "freq": 100, "envelope": {"attack": 0}}]})");
    // First half-cycle of a square is high: every sample there must be at or near +full scale.
    for (std::size_t i = 5; i < 100; ++i) EXPECT_EQ(c.samples[i], 32767) << i;
}

struct NoteCase {
    const char* name;
    double hz;  // 0: not a note
};

TEST(Synth, NoteNames) {
    const NoteCase cases[] = {{"A4", 440},      {"C4", 261.626}, {"D#5", 622.254}, {"Eb5", 622.254},
                              {"Bb3", 233.082}, {"C0", 16.352},  {"B8", 7902.13},  {"H4", 0},
                              {"C9", 0},        {"c4", 0},       {"C#", 0},        {"C4 ", 0},
                              {"", 0},          {"-", 0},        {"A44", 0}};
    for (const auto& [name, hz] : cases) {
        double got = 0;
        EXPECT_EQ(NoteFrequency(name, got), hz > 0) << name;
        if (hz > 0) {
            EXPECT_NEAR(got, hz, 0.01) << name;
        }
    }
}

}  // namespace
