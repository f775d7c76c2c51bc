#pragma once
// The audio system: owns the device the app chose (SDL or headless), loads clips into it on
// first play, and once a frame (the animate phase) tells the device how much real time passed
// and brings every player's state up to date. Audio follows real time, not the game's time
// scale: a paused game's menu music plays on (pause it explicitly if wanted).
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/System.h"

namespace platform {

class AudioPlayer;
class Content;
class Registry;

class AudioSystem final : public System {
public:
    explicit AudioSystem(std::unique_ptr<AudioDevice> device);
    ~AudioSystem() override;

    AudioDevice& device() { return *device_; }

    Voice Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop);
    // A fire-and-forget sound (a button's click): it plays to its end, across scene loads.
    Voice PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volume = 1);

    void Animate(World& world) override;

    // Where a sound that vibrates (AudioClip::vibrate) asks for it, in seconds; none: the
    // device cannot (the desktop).
    void SetVibrator(std::function<void(double seconds)> vibrate) { vibrate_ = std::move(vibrate); }

    // Players holding a voice, kept up to date each frame.
    void Track(AudioPlayer& p);
    void Forget(AudioPlayer& p);

private:
    ClipId IdOf(const std::shared_ptr<const AudioClip>& clip);

    std::unique_ptr<AudioDevice> device_;
    // Held so the key stays valid; loaded on first play, so unused music costs no device memory.
    std::map<const AudioClip*, std::pair<std::shared_ptr<const AudioClip>, ClipId>> ids_;
    std::vector<AudioPlayer*> players_;
    std::function<void(double)> vibrate_;
};

// Registers the AudioPlayer component and the "sounds" content kind.
void RegisterAudio(Registry& registry, Content& content);
// Adds the audio system, with its device, to a world.
AudioSystem& AddAudioSystem(World& world, std::unique_ptr<AudioDevice> device);

}  // namespace platform
