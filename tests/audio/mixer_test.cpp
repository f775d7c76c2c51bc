// The game's mixer and its master limiter, heard through the recording device: what comes out
// is what the SDL device would hand the sound card.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "AudioTestUtil.h"
#include "platform/audio/Limiter.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "support/AllocCounter.h"

using namespace platform;

namespace {

constexpr int kAhead = Limiter::kLookahead;
const int kCeiling = static_cast<int>(std::ceil(Limiter::kCeiling * 32767));

// A mono clip of `seconds`, a square wave of the given amplitude (16-bit) and period (frames).
ClipSamples Square(double seconds, int amplitude, int period = 48) {
    ClipSamples c;
    c.samples.resize(static_cast<std::size_t>(seconds * kSampleRate));
    for (std::size_t i = 0; i < c.samples.size(); ++i)
        c.samples[i] = static_cast<std::int16_t>(i % period < std::size_t(period / 2) ? amplitude
                                                                                      : -amplitude);
    return c;
}

double Seconds(std::size_t frames) {
    return static_cast<double>(frames) / kSampleRate;
}

// A sound played in a frame starts at the start of what that frame mixes, the limiter's look-
// ahead in; a mix that stays under the ceiling comes out as it went in.
TEST(Mixer, AQuietSoundComesOutUnchangedTheLookAheadLate) {
    RecordingAudioDevice dev;
    ClipSamples ramp;
    for (int i = 0; i < 2000; ++i)
        ramp.samples.push_back(static_cast<std::int16_t>(i * 13 - 13000));
    const ClipId clip = dev.Load(ramp);
    dev.Advance(Seconds(300));  // time passes in silence
    dev.Play(clip, 1, false);
    dev.Advance(Seconds(4000));
    const auto& out = dev.recording().samples;
    ASSERT_EQ(out.size(), 2u * 4300);
    for (std::size_t f = 0; f < 300 + kAhead; ++f) ASSERT_EQ(out[2 * f], 0) << f;
    for (std::size_t i = 0; i < ramp.samples.size(); ++i) {
        const std::size_t f = 300 + kAhead + i;
        ASSERT_NEAR(out[2 * f], ramp.samples[i], 1) << i;
        ASSERT_EQ(out[2 * f], out[2 * f + 1]) << "a mono sound is centred";
    }
    EXPECT_EQ(out[2 * (300 + kAhead + 2000)], 0) << "and ends where it ends";
    EXPECT_EQ(dev.limiter().gain(), 1.0f);
}

// However many sounds add up, and however suddenly, nothing reaches full scale.
TEST(Mixer, NoSumEverReachesFullScale) {
    struct Case {
        const char* what;
        int voices;
        int amplitude;
        int period;
    };
    const Case cases[] = {
        {"one full-scale square", 1, 32767, 48},
        {"every channel at full scale", AudioDevice::kChannels, 32767, 96},
        {"two voices just over the ceiling", 2, 16000, 40},
        {"a fast square (every other frame)", 8, 20000, 2},
    };
    for (const Case& c : cases) {
        RecordingAudioDevice dev;
        const ClipId clip = dev.Load(Square(0.2, c.amplitude, c.period));
        dev.Advance(0.05);  // silence first: the sound comes in at once
        for (int v = 0; v < c.voices; ++v) ASSERT_TRUE(dev.Play(clip, 1, false)) << c.what;
        dev.Advance(0.5);
        const auto& out = dev.recording().samples;
        EXPECT_LE(audiotest::Peak(out), kCeiling) << c.what;
        EXPECT_EQ(audiotest::Clipped(out), 0u) << c.what;
        // Limited, not silenced: the loud part is at the ceiling.
        EXPECT_GE(audiotest::Peak(out), kCeiling - 400) << c.what;
    }
}

// After a loud stretch the gain comes back smoothly, and a quiet sound later is untouched.
TEST(Mixer, TheGainRecoversAfterAPeak) {
    RecordingAudioDevice dev;
    const ClipId loud = dev.Load(Square(0.1, 32767));
    const ClipId quiet = dev.Load(Square(0.1, 8000));
    dev.Play(loud, 1, false);
    dev.Advance(0.1 + Seconds(kAhead));
    EXPECT_LT(dev.limiter().gain(), 0.9f);
    // The way back up has no step: from frame to frame the gain moves by little.
    std::vector<float> gains;
    for (int i = 0; i < 100; ++i) {
        dev.Advance(0.001);
        gains.push_back(dev.limiter().gain());
    }
    for (std::size_t i = 1; i < gains.size(); ++i) {
        EXPECT_GE(gains[i], gains[i - 1]);
        EXPECT_LT(gains[i] - gains[i - 1], 0.02f);
    }
    dev.Advance(1);
    EXPECT_EQ(dev.limiter().gain(), 1.0f) << "all the way back";
    const std::size_t from = dev.recording().samples.size() / 2 + kAhead;
    dev.Play(quiet, 1, false);
    dev.Advance(0.1);
    const auto& out = dev.recording().samples;
    EXPECT_NEAR(audiotest::Peak(out, 2 * from), 8000, 10);
}

// The mixer runs in SDL's audio callback: it never allocates, loud or quiet.
TEST(Mixer, MixingAllocatesNothing) {
    Mixer mixer;
    const std::vector<std::int16_t> pcm(2 * 4800, 30000);
    for (int i = 0; i < 6; ++i) mixer.channels[std::size_t(i)] = {&pcm, 0, 1, true, false, true};
    std::vector<std::int16_t> out(2 * 1024);
    mixer.Fill(out.data(), 1024);  // warm
    test_support::CountAllocations count;
    for (int i = 0; i < 50; ++i) mixer.Fill(out.data(), 1024);
    EXPECT_EQ(count.count(), 0);
    EXPECT_LE(audiotest::Peak(out), kCeiling);
}

}  // namespace
