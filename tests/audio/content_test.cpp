// The game's own sounds (content/sounds): every description is valid, each clip does its job,
// and the whole set stays cheap to synthesise. Set LD_WAV_DIR to also write every clip there as
// a WAV, to listen to while tuning (`sox FILE.wav -n stat` shows levels).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "AudioTestUtil.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/Wav.h"
#include "platform/core/Content.h"

using namespace platform;

namespace {

struct GameSounds : ::testing::Test {
    static inline std::map<std::string, std::shared_ptr<const AudioClip>> clips;
    static inline std::map<std::string, Json> descriptions;

    // Synthesised once for the whole suite: the set is the same for every test.
    static void SetUpTestSuite() {
        Content content(LD_SOURCE_DIR "/content");
        content.AddKind<AudioClip>(&LoadAudioClip);
        for (const auto& name : content.List<AudioClip>()) {
            descriptions[name] = content.ReadJson(content.PathOf("sounds", name));
            clips[name] = content.Get<AudioClip>(name);
        }
    }
    static void TearDownTestSuite() {
        clips.clear();
        descriptions.clear();
    }

    static const AudioClip& Clip(const std::string& name) {
        auto it = clips.find(name);
        if (it == clips.end()) throw std::runtime_error("no content/sounds/" + name + ".json");
        return *it->second;
    }
};

TEST_F(GameSounds, EveryRoleHasItsClip) {
    for (const char* role : {"dash", "death", "record", "button", "error", "tick", "ok", "open",
                             "walk", "music_level1", "music_level2", "music_level3", "music_level4",
                             "music_menu", "music_ending"})
        EXPECT_TRUE(clips.count(role)) << role;
}

TEST_F(GameSounds, NothingClipsAndNothingIsSilent) {
    for (const auto& [name, clip] : clips) {
        const int peak = audiotest::Peak(clip->samples.samples);
        EXPECT_LT(peak, 32000) << name;  // headroom for the mixer to add sounds together
        EXPECT_GT(peak, 3000) << name;
    }
}

TEST_F(GameSounds, EffectsAreShortAndTheDashIsInstant) {
    struct Limit {
        const char* name;
        double min, max;  // seconds
    };
    const Limit limits[] = {{"dash", 0.1, 0.2},     {"death", 0.3, 1.5},  {"record", 0.5, 2},
                            {"button", 0.02, 0.15}, {"error", 0.15, 0.6}, {"tick", 0.005, 0.08},
                            {"ok", 0.05, 0.4},      {"open", 0.15, 0.6}};
    for (const auto& [name, min, max] : limits) {
        EXPECT_GE(Clip(name).seconds(), min) << name;
        EXPECT_LE(Clip(name).seconds(), max) << name;
    }
    // The dash is heard on the frame it happens: loud within its first 5 ms.
    const auto& dash = Clip("dash").samples;
    EXPECT_GT(audiotest::Peak(dash.samples, 0, dash.sampleRate / 200), 8000);
}

TEST_F(GameSounds, SongsLoopOverWholeBarsWithTempoRisingByLevel) {
    double lastBpm = 0;
    for (const char* name : {"music_menu", "music_level1", "music_level2", "music_level3",
                             "music_level4", "music_ending", "walk"}) {
        const auto& clip = Clip(name);
        const double bpm = descriptions[name]["bpm"].get<double>();
        const double bars = clip.seconds() * bpm / 60 / 4;
        EXPECT_TRUE(clip.samples.loops) << name;
        if (std::string(name) == "walk") continue;  // a step loop, not a song
        const double whole = std::round(bars);      // one sample of rounding either way
        EXPECT_NEAR(bars, whole, 1e-3) << name;
        EXPECT_GE(whole, 8) << name;
        EXPECT_LE(whole, 16) << name;
        if (std::string(name).rfind("music_level", 0) == 0) {
            EXPECT_GT(bpm, lastBpm) << name;
            lastBpm = bpm;
        }
    }
}

TEST_F(GameSounds, EveryLevelHasItsOwnSong) {
    const char* songs[] = {"music_level1", "music_level2", "music_level3",
                           "music_level4", "music_menu",   "music_ending"};
    for (const char* a : songs)
        for (const char* b : songs)
            if (std::string(a) < b) {
                EXPECT_NE(Clip(a).samples.samples, Clip(b).samples.samples) << a << " " << b;
            }
}

// The songs reach past what a 22 kHz mix could carry (a hat's hiss, a square's edges) and are a
// little wide, a few tracks panned; effects are mono, in the middle.
TEST_F(GameSounds, SongsAreBrightAndALittleWideAndEffectsCentred) {
    for (const char* name : {"music_menu", "music_level1", "music_level2", "music_level3",
                             "music_level4", "music_ending"}) {
        const ClipSamples& song = Clip(name).samples;
        ASSERT_EQ(song.channels, 2) << name;
        double side = 0, mid = 0;
        for (std::size_t i = 0; i < song.frames(); ++i) {
            const double l = song.samples[2 * i], r = song.samples[2 * i + 1];
            side += (l - r) * (l - r);
            mid += (l + r) * (l + r);
        }
        const double high = audiotest::EnergyShareAbove(song, 11000);
        EXPECT_GT(high, 3e-4) << name;
        EXPECT_GT(side / mid, 5e-4) << name << ": some width";
        EXPECT_LT(side / mid, 0.1) << name << ": a little";
    }
    for (const char* name : {"dash", "death", "button", "error", "tick", "ok", "open", "walk"})
        EXPECT_EQ(Clip(name).samples.channels, 1) << name;
}

TEST_F(GameSounds, WritesWavsWhenAsked) {
    const char* dir = std::getenv("LD_WAV_DIR");
    if (!dir) GTEST_SKIP() << "set LD_WAV_DIR to write the clips as WAV files";
    std::filesystem::create_directories(dir);
    for (const auto& [name, clip] : clips)
        WriteWav(std::filesystem::path(dir) / (name + ".wav"), clip->samples);
}

TEST(Wav, HeaderDescribesTheSamples) {
    const auto clip = audiotest::Synth(R"({"wave": "sine", "duration": 0.01, "freq": 440,
                                            "pan": 0.3})");
    const auto bytes = EncodeWav(clip);
    auto u32 = [&](std::size_t at) {
        return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24;
    };
    ASSERT_EQ(bytes.size(), 44 + clip.samples.size() * 2);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    EXPECT_EQ(u32(4), bytes.size() - 8);
    EXPECT_EQ(bytes[22], 2);  // channels
    EXPECT_EQ(u32(24), static_cast<unsigned>(kSampleRate));
    EXPECT_EQ(u32(40), clip.samples.size() * 2);
    // First sample, little-endian.
    EXPECT_EQ(static_cast<std::int16_t>(bytes[44] | bytes[45] << 8), clip.samples[0]);
    EXPECT_EQ(static_cast<std::int16_t>(bytes[46] | bytes[47] << 8), clip.samples[1]);
}

}  // namespace
