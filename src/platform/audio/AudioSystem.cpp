/*
 * Plays clips through the device: Play gets an id from IdOf, which loads the samples on the first
 * request, then starts a voice. Animate moves the device's time on before it syncs the tracked
 * players, so they see this frame's state. Players are held as bare pointers, so each must be
 * forgotten or dropped before it is destroyed.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>

#include "platform/audio/AudioPlayer.h"
#include "platform/core/Content.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"

namespace platform {

AudioSystem::AudioSystem(std::unique_ptr<AudioDevice> device) : device_(std::move(device)) {}

AudioSystem::~AudioSystem() {
    device_->StopAll();
}

ClipId AudioSystem::IdOf(const std::shared_ptr<const AudioClip>& clip) {
    auto it = ids_.find(clip.get());
    // The id is kept whatever Load returned, so a clip refused with kNoClip is not tried again.
    if (it == ids_.end())
        it = ids_.emplace(clip.get(), std::make_pair(clip, device_->Load(clip->samples))).first;
    return it->second.second;
}

Voice AudioSystem::Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) {
    if (!clip) return {};
    // Asked for before the device plays, so it comes even when no voice can be had.
    if (clip->vibrate > 0 && volume > 0 && vibrate_) vibrate_(clip->vibrate);
    return device_->Play(IdOf(clip), volume, loop);
}

Voice AudioSystem::PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volume) {
    return Play(clip, volume, false);
}

void AudioSystem::Track(AudioPlayer& p) {
    if (std::find(players_.begin(), players_.end(), &p) == players_.end()) players_.push_back(&p);
}

void AudioSystem::Forget(AudioPlayer& p) {
    std::erase(players_, &p);
}

void AudioSystem::Animate(World& world) {
    // Real time, capped like the frame, so a stall does not skip a song ahead.
    device_->Advance(world.clock().UnscaledDeltaTime());
    // A player whose Sync returns false leaves the list until it is tracked again.
    std::erase_if(players_, [&](AudioPlayer* p) { return !p->Sync(*device_); });
}

void RegisterAudio(Registry& registry, Content& content) {
    registry.Add<AudioPlayer>();
    content.AddKind<AudioClip>(&LoadAudioClip);
}

AudioSystem& AddAudioSystem(World& world, std::unique_ptr<AudioDevice> device) {
    auto system = std::make_unique<AudioSystem>(std::move(device));
    AudioSystem& s = *system;
    world.AddSystem(std::move(system));
    return s;
}

}  // namespace platform
