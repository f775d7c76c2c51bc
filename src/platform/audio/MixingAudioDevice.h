#pragma once
// A device that plays through the game's own mixer (Mixer): the clips, the channels and the
// serials of their plays. The SDL device is one, whose mixer runs on SDL's audio thread (every
// change is made with that thread kept out: Lock, Unlock); the recording device is another,
// whose mixer runs when the game's time moves on.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/Mixer.h"

namespace platform {

class MixingAudioDevice : public AudioDevice {
public:
    ClipId Load(const ClipSamples& clip) override;
    Voice Play(ClipId clip, float volume, bool loop) override;
    void Stop(Voice v) override;
    void Pause(Voice v) override;
    void Resume(Voice v) override;
    void SetVolume(Voice v, float volume) override;
    VoiceState State(Voice v) const override;
    void StopAll() override;

protected:
    // The mixer outlives this device's clips' use: a subclass stops every channel (StopAll)
    // before the mixer's owner goes.
    explicit MixingAudioDevice(Mixer& mixer) : mixer_(&mixer) {}

    // Keep the mixer's thread out while a change is made (nothing to do when the mixer runs on
    // the caller's thread).
    virtual void Lock() const {}
    virtual void Unlock() const {}

    Mixer& mixer() const { return *mixer_; }

private:
    template <class Fn>
    auto Locked(Fn&& fn) const {
        Lock();
        struct Unlocker {
            const MixingAudioDevice* d;
            ~Unlocker() { d->Unlock(); }
        } unlock{this};
        return fn(*mixer_);
    }
    // The voice's play is still the one on its channel.
    bool Mine(Voice v) const;
    template <class Fn>
    void Change(Voice v, Fn&& fn);

    Mixer* mixer_;
    std::vector<std::unique_ptr<std::vector<std::int16_t>>> clips_;  // interleaved stereo
    std::array<std::uint32_t, kChannels> serials_{};
    std::uint32_t nextSerial_ = 0;
};

}  // namespace platform
