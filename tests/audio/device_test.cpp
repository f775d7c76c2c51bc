#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <utility>
#include <vector>

#include "AudioTestUtil.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/HeadlessAudioDevice.h"
#include "platform/audio/LateAudioDevice.h"

using namespace platform;

namespace {

// One clip of exactly one second.
ClipSamples OneSecond() {
    ClipSamples c;
    c.samples.assign(kSampleRate, 100);
    return c;
}

struct Headless : ::testing::Test {
    HeadlessAudioDevice dev;
    ClipId clip = dev.Load(OneSecond());
};

TEST_F(Headless, PlayPauseResumeStop) {
    const Voice v = dev.Play(clip, 0.5f, false);
    ASSERT_TRUE(v);
    EXPECT_EQ(dev.State(v), VoiceState::Playing);
    EXPECT_FLOAT_EQ(dev.Find(v)->volume, 0.5f);
    dev.Advance(0.25);
    dev.Pause(v);
    EXPECT_EQ(dev.State(v), VoiceState::Paused);
    dev.Advance(5);  // a paused voice holds its place and never ends
    EXPECT_EQ(dev.State(v), VoiceState::Paused);
    EXPECT_DOUBLE_EQ(dev.Find(v)->position, 0.25);
    dev.Resume(v);
    EXPECT_EQ(dev.State(v), VoiceState::Playing);
    dev.Stop(v);
    EXPECT_EQ(dev.State(v), VoiceState::Stopped);
    // Nothing brings a stopped voice back.
    dev.Resume(v);
    EXPECT_EQ(dev.State(v), VoiceState::Stopped);
    EXPECT_TRUE(dev.ActiveVoices().empty());
}

TEST_F(Headless, OneShotEndsAtItsLengthAndLoopWraps) {
    const Voice once = dev.Play(clip, 1, false);
    const Voice loop = dev.Play(clip, 1, true);
    dev.Advance(0.999);
    EXPECT_EQ(dev.State(once), VoiceState::Playing);
    dev.Advance(0.002);
    EXPECT_EQ(dev.State(once), VoiceState::Stopped);
    dev.Advance(1.5);
    ASSERT_EQ(dev.State(loop), VoiceState::Playing);
    EXPECT_EQ(dev.Find(loop)->loopsDone, 2);
    EXPECT_NEAR(dev.Find(loop)->position, 0.501, 1e-9);
}

TEST_F(Headless, AnOldVoiceNeverTouchesTheSoundThatTookItsChannel) {
    const Voice first = dev.Play(clip, 1, false);
    dev.Advance(2);  // ends; its channel is free again
    const Voice second = dev.Play(clip, 0.8f, true);
    ASSERT_EQ(second.channel, first.channel);
    dev.Stop(first);
    dev.Pause(first);
    dev.SetVolume(first, 0);
    EXPECT_EQ(dev.State(first), VoiceState::Stopped);
    ASSERT_EQ(dev.State(second), VoiceState::Playing);
    EXPECT_FLOAT_EQ(dev.Find(second)->volume, 0.8f);
}

TEST_F(Headless, FullChannelsAndBadClipsGiveAnEmptyVoiceThatIsIgnored) {
    for (int i = 0; i < AudioDevice::kChannels; ++i) ASSERT_TRUE(dev.Play(clip, 1, true));
    const Voice none = dev.Play(clip, 1, false);
    EXPECT_FALSE(none);
    EXPECT_EQ(dev.State(none), VoiceState::Stopped);
    dev.Stop(none);
    EXPECT_EQ(dev.ActiveVoices().size(), static_cast<std::size_t>(AudioDevice::kChannels));
    dev.StopAll();
    EXPECT_FALSE(dev.Play(clip + 1, 1, false));
    EXPECT_FALSE(dev.Play(kNoClip, 1, false));
}

TEST_F(Headless, VolumeIsClampedToUnit) {
    const Voice v = dev.Play(clip, 3, false);
    EXPECT_FLOAT_EQ(dev.Find(v)->volume, 1);
    dev.SetVolume(v, -1);
    EXPECT_FLOAT_EQ(dev.Find(v)->volume, 0);
}

// The SDL device on SDL's dummy driver: real clips and channels, no sound card.
struct Sdl : ::testing::Test {
    Sdl() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
};

TEST_F(Sdl, OnTheDummyDriverTheGameFallsBackToSilenceAndSaysSoOnce) {
    std::vector<std::string> said;
    auto dev = OpenAudioDevice([&](const std::string& s) { said.push_back(s); });
    ASSERT_TRUE(dev);
    EXPECT_FALSE(dev->audible());
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].rfind("audio: no sound device (", 0), 0u) << said[0];
    EXPECT_NE(said[0].find("dummy"), std::string::npos) << said[0];
    EXPECT_EQ(said[0].substr(said[0].size() - 14), "; sound is off") << said[0];
    // The fallback still keeps state.
    const Voice v = dev->Play(dev->Load(OneSecond()), 1, true);
    EXPECT_EQ(dev->State(v), VoiceState::Playing);
}

TEST_F(Sdl, MixerKeepsTheSameStates) {
    std::vector<std::string> said;
    auto dev = OpenAudioDevice([&](const std::string& s) { said.push_back(s); }, true);
    ASSERT_TRUE(dev->audible()) << (said.empty() ? "" : said[0]);
    EXPECT_TRUE(said.empty());
    ClipSamples stereo = audiotest::Synth(R"({"wave": "sine", "duration": 1, "freq": 440,
                                               "pan": 0.5})");
    const ClipId mono = dev->Load(OneSecond());
    const ClipId wide = dev->Load(stereo);
    ASSERT_NE(mono, kNoClip);
    ASSERT_NE(wide, kNoClip);
    // Loops, so nothing ends on its own while the test looks.
    const Voice a = dev->Play(mono, 0.5f, true);
    const Voice b = dev->Play(wide, 1, true);
    ASSERT_TRUE(a);
    ASSERT_TRUE(b);
    EXPECT_NE(a.channel, b.channel);
    EXPECT_EQ(dev->State(a), VoiceState::Playing);
    dev->Pause(a);
    EXPECT_EQ(dev->State(a), VoiceState::Paused);
    EXPECT_EQ(dev->State(b), VoiceState::Playing);
    dev->Resume(a);
    EXPECT_EQ(dev->State(a), VoiceState::Playing);
    dev->Stop(a);
    EXPECT_EQ(dev->State(a), VoiceState::Stopped);
    // a's channel is reused by the next play; the old voice must not reach it.
    const Voice c = dev->Play(mono, 1, true);
    ASSERT_EQ(c.channel, a.channel);
    dev->Stop(a);
    EXPECT_EQ(dev->State(c), VoiceState::Playing);
    EXPECT_FALSE(dev->Play(kNoClip, 1, false));
    // Closing with sounds still playing frees chunks and device in order (the sanitizer build
    // checks no buffer is used after it is freed).
}

// SDL's devices open now, by id, in the state SDL reports.
std::vector<std::pair<SDL_AudioDeviceID, SDL_AudioStatus>> OpenDevices() {
    std::vector<std::pair<SDL_AudioDeviceID, SDL_AudioStatus>> open;
    for (SDL_AudioDeviceID id = 1; id < 32; ++id)
        if (const auto s = SDL_GetAudioDeviceStatus(id); s != SDL_AUDIO_STOPPED)
            open.emplace_back(id, s);
    return open;
}

// At the program's end the device falls silent at once and is left to the process, so the
// window closes without waiting for the driver's audio thread (PulseAudio's can sleep for over
// a second before a close returns).
TEST_F(Sdl, ReleasedAtExitItFallsSilentAndIsNotClosed) {
    auto dev = OpenAudioDevice({}, true);
    ASSERT_TRUE(dev->audible());
    dev->Play(dev->Load(OneSecond()), 1, true);
    ASSERT_EQ(OpenDevices().size(), 1u);
    const SDL_AudioDeviceID id = OpenDevices()[0].first;
    EXPECT_EQ(OpenDevices()[0].second, SDL_AUDIO_PLAYING);
    dev->ReleaseAtExit();
    EXPECT_EQ(SDL_GetAudioDeviceStatus(id), SDL_AUDIO_PAUSED) << "no more mixing";
    dev.reset();
    EXPECT_EQ(SDL_GetAudioDeviceStatus(id), SDL_AUDIO_PAUSED) << "left open";
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    // What the process's end would do.
    SDL_CloseAudioDevice(id);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

TEST_F(Sdl, ClosedInPlayItIsClosed) {
    auto dev = OpenAudioDevice({}, true);
    ASSERT_TRUE(dev->audible());
    dev->Play(dev->Load(OneSecond()), 1, true);
    dev.reset();
    EXPECT_TRUE(OpenDevices().empty());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

}  // namespace

// The desktop's device opens after the first frame: what played before goes on on the real
// device, and the voices handed out before still reach their sounds.
TEST_F(Sdl, ALateDeviceTakesOverWhatPlays) {
    std::vector<std::string> said;
    LateAudioDevice dev(
        [&] { return OpenAudioDevice([&](const std::string& s) { said.push_back(s); }, true); });
    EXPECT_FALSE(dev.audible());
    const ClipId clip = dev.Load(OneSecond());
    const Voice music = dev.Play(clip, 0.5f, true);
    const Voice paused = dev.Play(clip, 1, true);
    dev.Pause(paused);
    dev.Open();
    ASSERT_TRUE(dev.audible()) << (said.empty() ? "" : said[0]);
    EXPECT_EQ(dev.State(music), VoiceState::Playing);
    EXPECT_EQ(dev.State(paused), VoiceState::Paused);
    dev.Resume(paused);
    EXPECT_EQ(dev.State(paused), VoiceState::Playing);
    dev.Stop(music);
    EXPECT_EQ(dev.State(music), VoiceState::Stopped);
    const Voice later = dev.Play(dev.Load(OneSecond()), 1, true);
    EXPECT_EQ(dev.State(later), VoiceState::Playing);
    EXPECT_EQ(dev.State(paused), VoiceState::Playing);
}
