// What a player hears: a minute of play over the four levels, their own music and every dash
// and death sound at full volume, mixed by the game's mixer into a recording. It must never
// clip, and the music must reach past what a 22 kHz mix could carry.
#include <cstdio>
#include <random>

#include "LevelFixture.h"
#include "audio/AudioTestUtil.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudioDevice.h"

namespace level_test {
namespace {

platform::EngineOptions Recorded() {
    platform::EngineOptions o = LevelOptions(7);
    o.audioDevice = [] { return std::make_unique<platform::RecordingAudioDevice>(); };
    return o;
}

class LevelSoundTest : public LevelTest {
protected:
    LevelSoundTest() : LevelTest(Recorded()) {}

    // Plays a level for `seconds` as a careless player does: a dash one way or the other every
    // few tenths of a second, and a retry whenever the death screen is up.
    void Play(const char* scene, double seconds) {
        OpenLevel(scene);
        const int frames = Frames(seconds);
        std::uniform_int_distribution<int> wait(Frames(0.25), Frames(0.7));
        int next = wait(random_);
        for (int frame = 0; frame < frames; frame += 2) {
            if (Param("Canvas/DeathScreen", "Death")) {
                ++deaths;
                TapKey("Return");
            } else if (frame >= next) {
                TapKey(random_() % 2 ? "Right" : "Left");
                ++dashes;
                next = frame + wait(random_);
            } else {
                engine.Step(2);
            }
        }
    }

    const platform::ClipSamples& recording() {
        return dynamic_cast<platform::RecordingAudioDevice&>(
                   world().GetSystem<platform::AudioSystem>()->device())
            .recording();
    }

    int dashes = 0, deaths = 0;

private:
    std::mt19937 random_{30};
};

TEST_F(LevelSoundTest, AMinuteOfPlayNeverClipsAndTheMusicIsBright) {
    for (int level = 1; level <= 4; ++level) SetPref("Lvl" + std::to_string(level) + "Unlocked", 1);
    for (const char* scene : {"Nivel 1", "Nivel 2", "Nivel 3", "Nivel 4"}) Play(scene, 15);
    const platform::ClipSamples& heard = recording();
    ASSERT_NEAR(heard.seconds(), 60, 0.2);
    EXPECT_GT(dashes, 40);
    EXPECT_GT(deaths, 2) << "the deaths' sounds are in the mix";

    const int peak = audiotest::Peak(heard.samples);
    const std::size_t clipped = audiotest::Clipped(heard.samples);
    const double high = audiotest::EnergyShareAbove(heard, 11000);
    std::printf(
        "rate %d, %d dashes, %d deaths: peak %d (%.2f dBFS), %zu clipped, %.3g%% of "
        "the energy above 11 kHz\n",
        heard.sampleRate, dashes, deaths, peak, 20 * std::log10(peak / 32768.0), clipped,
        100 * high);
    EXPECT_LT(peak, 32767);
    EXPECT_EQ(clipped, 0u);
    EXPECT_EQ(heard.sampleRate, 48000);
    EXPECT_GT(high, 5e-4);
}

}  // namespace
}  // namespace level_test
