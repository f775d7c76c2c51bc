#pragma once
// A device that mixes exactly as the SDL device does (the same Mixer and limiter), with no
// sound card: as the game's time passes (Advance) it mixes that much sound onto the end of a
// recording. For tests that listen to what a player would hear, and for tools that want it as
// a file (ClipSamples, so EncodeWav writes it).
#include "platform/audio/Mixer.h"
#include "platform/audio/MixingAudioDevice.h"

namespace platform {

class RecordingAudioDevice final : public MixingAudioDevice {
public:
    RecordingAudioDevice() : MixingAudioDevice(mixer_) {}
    ~RecordingAudioDevice() override { StopAll(); }

    // Mixes the frames that fall in the time passed (a fraction of a frame is carried over).
    void Advance(double seconds) override;
    // Nothing is heard: the sound goes to the recording.
    bool audible() const override { return false; }

    // Everything mixed so far: stereo at kSampleRate.
    const ClipSamples& recording() const { return recording_; }
    // The master limiter's state, for tests.
    const Limiter& limiter() const { return mixer_.limiter(); }

private:
    Mixer mixer_;
    ClipSamples recording_{kSampleRate, 2, {}, false};
    double owed_ = 0;  // frames of time passed not yet mixed, below one
};

}  // namespace platform
