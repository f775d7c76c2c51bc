#pragma once
// Where sounds go. The SDL device plays them; the headless device plays nothing but keeps
// the same state (what plays, at what volume, paused, how far it got) so tests, script mode and
// machines without a sound card behave exactly like the game.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/audio/Synth.h"

namespace platform {

// A clip loaded into a device.
using ClipId = int;
inline constexpr ClipId kNoClip = -1;

// One play of a clip on one channel. Channels are reused, so a voice also carries the serial of
// its play: a voice kept after its sound ended never stops or changes the sound that took over
// its channel. An empty voice (no free channel, no clip) is ignored by every call.
struct Voice {
    int channel = -1;
    std::uint32_t serial = 0;
    explicit operator bool() const { return channel >= 0; }
    friend bool operator==(const Voice&, const Voice&) = default;
};

enum class VoiceState { Stopped, Playing, Paused };

class AudioDevice {
public:
    // Enough for music, a few effects and button clicks overlapping.
    static constexpr int kChannels = 32;

    virtual ~AudioDevice() = default;

    // Copies what the device needs; the samples may be dropped afterwards.
    virtual ClipId Load(const ClipSamples& clip) = 0;
    // From the clip's start. volume 0..1 (clamped). An empty voice when every channel is busy.
    virtual Voice Play(ClipId clip, float volume, bool loop) = 0;
    virtual void Stop(Voice v) = 0;
    virtual void Pause(Voice v) = 0;
    virtual void Resume(Voice v) = 0;
    virtual void SetVolume(Voice v, float volume) = 0;
    virtual VoiceState State(Voice v) const = 0;
    virtual void StopAll() = 0;
    // Tells the device that this much real time has passed. The SDL device plays on its own
    // clock and ignores it; the headless one moves its voices on by it.
    virtual void Advance(double /*seconds*/) {}
    // False for the headless device: nothing is heard.
    virtual bool audible() const = 0;
    // For a device that opens late (LateAudioDevice): open it now. Others are open already.
    virtual void Open() {}
    // The program is ending: fall silent at once and leave the sound device to the end of the
    // process rather than close it. A close waits for the driver's audio thread, and with
    // PulseAudio that thread sleeps until the server next asks for samples, over a second on
    // a stream with a long buffer; the process ending closes the device anyway.
    virtual void ReleaseAtExit() {}
};

// The SDL device, stereo at the clips' rate, mixed by the game. When no sound device can be opened
// (no sound card, a driver that plays to nowhere such as SDL_AUDIODRIVER=dummy, a bare CI box) this
// returns the headless device instead and calls report once with one line saying why sound is off.
// acceptSilentDrivers keeps the mixer even on the dummy driver (tests of the SDL device).
std::unique_ptr<AudioDevice> OpenAudioDevice(const std::function<void(const std::string&)>& report,
                                             bool acceptSilentDrivers = false);

}  // namespace platform
