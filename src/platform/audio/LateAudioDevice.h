#pragma once
// A sound device opened once the game has shown its first frame. Opening one can take a while
// (a sound server to reach, a driver that looks for a card that is not there), and none of it
// needs to happen before the player sees the game. Until then the silent device keeps the
// state; Open() then opens the real device, hands it every clip, and starts again on it every
// voice still playing (a frame or two into a sound: nobody hears the difference). The voices
// given out stay valid across the change.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/HeadlessAudioDevice.h"

namespace platform {

class LateAudioDevice final : public AudioDevice {
public:
    // `open` makes the real device (OpenAudioDevice with its report).
    explicit LateAudioDevice(std::function<std::unique_ptr<AudioDevice>()> open);

    void Open() override;

    ClipId Load(const ClipSamples& clip) override;
    Voice Play(ClipId clip, float volume, bool loop) override;
    void Stop(Voice v) override;
    void Pause(Voice v) override;
    void Resume(Voice v) override;
    void SetVolume(Voice v, float volume) override;
    VoiceState State(Voice v) const override;
    void StopAll() override;
    void Advance(double seconds) override;
    void ReleaseAtExit() override { device().ReleaseAtExit(); }
    bool audible() const override { return device().audible(); }

private:
    struct Given {
        std::uint32_t serial;  // the voice handed out: {0, serial}
        Voice on;              // the voice on the device now
    };
    AudioDevice& device() const { return real_ ? *real_ : *silent_; }
    Voice On(Voice v) const;

    std::function<std::unique_ptr<AudioDevice>()> open_;
    std::unique_ptr<HeadlessAudioDevice> silent_ = std::make_unique<HeadlessAudioDevice>();
    std::unique_ptr<AudioDevice> real_;
    std::vector<ClipSamples> clips_;  // kept for the real device until it opens
    std::vector<ClipId> ids_;         // each clip handed out: its id on the device now
    std::vector<Given> given_;
    std::uint32_t nextSerial_ = 0;
};

}  // namespace platform
