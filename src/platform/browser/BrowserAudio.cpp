// The Web Audio device. Each clip becomes one audio buffer on the page; each voice is a buffer
// source on one of kChannels channels, which the page keeps with the serial of its play.
// Browsers hold sound back until the player first touches the page (web/lanedash.js resumes
// the audio context then): until that touch a song waits to start from its beginning, and a
// short sound is dropped rather than heard late.
#include "platform/audio/AudioDevice.h"
#include "platform/audio/HeadlessAudioDevice.h"
#include "platform/browser/PageJs.h"

namespace platform {

namespace {

float Clamped(float v) {
    return v < 0 ? 0 : v > 1 ? 1 : v;
}

class BrowserAudioDevice final : public AudioDevice {
public:
    ~BrowserAudioDevice() override { ld_audio_stop_all(); }

    ClipId Load(const ClipSamples& clip) override {
        if (clip.channels < 1 || clip.channels > 2 || clip.sampleRate <= 0) return kNoClip;
        const int id =
            ld_audio_load(clip.samples.data(), int(clip.frames()), clip.channels, clip.sampleRate);
        return id >= 0 ? ClipId(id) : kNoClip;
    }
    Voice Play(ClipId clip, float volume, bool loop) override {
        if (clip < 0) return {};
        std::uint32_t serial = 0;
        const int channel = ld_audio_play(clip, Clamped(volume), loop ? 1 : 0, &serial);
        return channel >= 0 ? Voice{channel, serial} : Voice{};
    }
    void Stop(Voice v) override { ld_audio_stop(v.channel, v.serial); }
    void Pause(Voice v) override { ld_audio_pause(v.channel, v.serial); }
    void Resume(Voice v) override { ld_audio_resume(v.channel, v.serial); }
    void SetVolume(Voice v, float volume) override {
        ld_audio_volume(v.channel, v.serial, Clamped(volume));
    }
    VoiceState State(Voice v) const override {
        switch (ld_audio_state(v.channel, v.serial)) {
            case 1:
                return VoiceState::Playing;
            case 2:
                return VoiceState::Paused;
            default:
                return VoiceState::Stopped;
        }
    }
    void StopAll() override { ld_audio_stop_all(); }
    bool audible() const override { return true; }
};

}  // namespace

std::unique_ptr<AudioDevice> OpenAudioDevice(const std::function<void(const std::string&)>& report,
                                             bool /*acceptSilentDrivers*/) {
    if (ld_audio_open(AudioDevice::kChannels, kSampleRate))
        return std::make_unique<BrowserAudioDevice>();
    if (report) report("audio: this browser has no Web Audio; sound is off");
    return std::make_unique<HeadlessAudioDevice>();
}

}  // namespace platform
