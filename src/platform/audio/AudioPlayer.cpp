/*
 * Drives one device voice on behalf of a scene object. Play takes a voice from the audio system
 * and puts the player on its tracking list; after that the system calls Sync on it until the sound
 * ends. Stop releases the voice and leaves the list. The voice and the playing and paused flags
 * change together, and without an audio system in the world the calls do no more than update
 * fields.
 */
#include "platform/audio/AudioPlayer.h"

#include <algorithm>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Describe.h"
#include "platform/core/World.h"

namespace platform {

void AudioPlayer::Describe(Fields& f) {
    f.ref("clip", clip_).value("volume", volume_).range(0, 1).value("loop", loop_);
    f.value("playOnStart", playOnStart_).value("volumeKey", volumeKey_);
    f.state("playing", playing_).state("paused", paused_);
    f.op("Play", &AudioPlayer::Play).op("Stop", &AudioPlayer::Stop);
    f.op("Pause", &AudioPlayer::Pause).op("Resume", &AudioPlayer::Resume);
    f.op("SetVolume", &AudioPlayer::SetVolume);
}

AudioSystem* AudioPlayer::System() const {
    return world().GetSystem<AudioSystem>();
}

void AudioPlayer::Awake() {
    // The stored volume holds from the first sound on, whoever plays it first.
    if (!volumeKey_.empty()) SetVolume(world().prefs().GetFloat(volumeKey_));
}

void AudioPlayer::Start() {
    if (playOnStart_) Play();
}

// Enabling again does not restart the sound; that takes another Play.
void AudioPlayer::OnEnabledChanged(bool enabled) {
    if (!enabled) Stop();
}

void AudioPlayer::OnDestroy() {
    Stop();
}

void AudioPlayer::SetClip(Asset<AudioClip> clip) {
    // Setting the same clip again leaves a running sound alone.
    if (clip.get() != clip_.get()) Stop();
    clip_ = std::move(clip);
}

void AudioPlayer::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    // With no voice the new volume is just stored, and the next Play passes it on.
    if (auto* s = System(); s && voice_) {
        s->device().SetVolume(voice_, volume_);
        appliedVolume_ = volume_;
    }
}

void AudioPlayer::Play() {
    // Gives up the old voice first, so a player never holds two and a repeated Play starts over.
    Stop();
    AudioSystem* s = System();
    if (!s || !clip_) return;  // a world without sound, or nothing to play
    voice_ = s->Play(clip_.ptr, volume_, loop_);
    appliedVolume_ = volume_;
    // The voice is empty when the device had no free channel; the player then stays stopped and
    // untracked.
    playing_ = static_cast<bool>(voice_);
    if (playing_) s->Track(*this);
}

void AudioPlayer::Stop() {
    if (voice_)
        if (AudioSystem* s = System()) s->device().Stop(voice_);
    Forget();
}

// Leaves the system's list before the voice is cleared. The list holds plain pointers, so a
// destroyed player must not remain on it; OnDestroy gets here through Stop.
void AudioPlayer::Forget() {
    if (voice_)
        if (AudioSystem* s = System()) s->Forget(*this);
    voice_ = {};
    playing_ = paused_ = false;
}

void AudioPlayer::Pause() {
    if (!playing_) return;
    if (AudioSystem* s = System()) s->device().Pause(voice_);
    playing_ = false;
    paused_ = true;
}

void AudioPlayer::Resume() {
    if (!paused_) return;
    if (AudioSystem* s = System()) s->device().Resume(voice_);
    playing_ = true;
    paused_ = false;
}

// Clears its own fields instead of calling Forget: the system is walking its list at this moment
// and removes the player itself when this returns false.
bool AudioPlayer::Sync(AudioDevice& device) {
    if (device.State(voice_) == VoiceState::Stopped) {
        voice_ = {};
        playing_ = paused_ = false;
        return false;
    }
    // Catches a volume written straight into the field, which bypasses SetVolume. Comparing with
    // the last value sent avoids a device call on frames without a change.
    if (volume_ != appliedVolume_) {
        device.SetVolume(voice_, volume_);
        appliedVolume_ = volume_;
    }
    return true;
}

void PlayOwn(Component& owner, const Asset<AudioClip>& clip) {
    if (auto* own = owner.object().Get<AudioPlayer>()) {
        own->SetClip(clip);
        own->Play();
    }
}

void PlayOwn(Component& owner) {
    if (auto* own = owner.object().Get<AudioPlayer>()) own->Play();
}

}  // namespace platform
