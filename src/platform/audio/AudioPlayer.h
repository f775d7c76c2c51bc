#pragma once
// Plays one clip for a scene object: music, a character's dash, a menu's steps.
//   fields  clip (a content/sounds name), volume 0..1, loop, playOnStart, volumeKey (the float
//           preference that sets the volume before anything plays: "MusicVolume", ...)
//   state   playing (sounding now; false while paused), paused (stopped part-way, resumable)
//   ops     Play (from the start), Stop, Pause, Resume, SetVolume
// Volume changes (SetVolume, or the field written by an animation or a tool) reach what is
// playing within the frame; a loop change takes effect at the next Play. The sound stops when
// the player is disabled or its object destroyed (so a scene load stops every player that is
// not on a persistent object).
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Component.h"
#include "platform/core/Content.h"

namespace platform {

class AudioSystem;

class AudioPlayer final : public Component {
public:
    LD_COMPONENT(AudioPlayer)
    std::string_view PartName() const override { return "audio"; }
    void Describe(Fields& f) override;
    void Awake() override;
    void Start() override;
    void OnEnabledChanged(bool enabled) override;
    void OnDestroy() override;

    // Changing the clip stops the old one. Volume is kept within 0..1.
    void SetClip(Asset<AudioClip> clip);
    const Asset<AudioClip>& clip() const { return clip_; }
    void SetVolume(float volume);
    float volume() const { return volume_; }
    void SetLoop(bool loop) { loop_ = loop; }
    bool loop() const { return loop_; }

    void Play();
    void Stop();
    void Pause();
    void Resume();
    bool IsPlaying() const { return playing_; }
    bool IsPaused() const { return paused_; }
    // The device voice now playing or paused (empty when stopped); for tools and tests.
    Voice voice() const { return voice_; }

    // For the audio system, once a frame: reads back whether the sound ended and pushes a
    // changed volume. False once the player has nothing playing or paused.
    bool Sync(AudioDevice& device);

private:
    AudioSystem* System() const;
    void Forget();

    Asset<AudioClip> clip_;
    float volume_ = 1;
    bool loop_ = false;
    bool playOnStart_ = false;
    std::string volumeKey_;
    bool playing_ = false;
    bool paused_ = false;
    Voice voice_;
    float appliedVolume_ = 1;
};

// The audio player on `owner`'s own object plays `clip` from its start, or without a clip
// its current one again; nothing when that object has no player. Screens play their button
// and banner sounds on their own player this way.
void PlayOwn(Component& owner, const Asset<AudioClip>& clip);
void PlayOwn(Component& owner);

}  // namespace platform
