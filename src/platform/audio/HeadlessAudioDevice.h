#pragma once
// The silent device: same state as the SDL one, advanced by the time it is told.
#include <array>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace platform {

class HeadlessAudioDevice final : public AudioDevice {
public:
    struct Channel {
        ClipId clip = kNoClip;
        float volume = 1;
        bool loop = false;
        bool active = false;  // playing or paused
        bool paused = false;
        double position = 0;  // seconds into the clip
        int loopsDone = 0;    // how many times a looping voice wrapped to its start
        std::uint32_t serial = 0;
    };

    ClipId Load(const ClipSamples& clip) override;
    Voice Play(ClipId clip, float volume, bool loop) override;
    void Stop(Voice v) override;
    void Pause(Voice v) override;
    void Resume(Voice v) override;
    void SetVolume(Voice v, float volume) override;
    VoiceState State(Voice v) const override;
    void StopAll() override;
    // One-shots end when they reach their length; loops wrap.
    void Advance(double seconds) override;
    bool audible() const override { return false; }

    // For tests and tools: the channel a voice plays on (nullptr once it has ended).
    const Channel* Find(Voice v) const;
    // Every voice now playing or paused.
    std::vector<Voice> ActiveVoices() const;
    double ClipSeconds(ClipId clip) const;

private:
    Channel* Live(Voice v);
    std::vector<double> lengths_;  // seconds, by ClipId
    std::array<Channel, kChannels> channels_{};
    std::uint32_t nextSerial_ = 0;
};

}  // namespace platform
