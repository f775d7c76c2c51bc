/*
 * Simulates playback with bookkeeping alone: a clip is reduced to its length, and a channel holds
 * position, volume and flags. Play claims a channel and stamps it with a new serial; later calls
 * go through Live, which matches that serial. Time passes only through Advance, so without it a
 * sound never ends.
 */
#include "platform/audio/HeadlessAudioDevice.h"

#include <algorithm>
#include <cmath>

namespace platform {

ClipId HeadlessAudioDevice::Load(const ClipSamples& clip) {
    lengths_.push_back(clip.seconds());
    // The id is the index into lengths_, which never shrinks, so ids stay valid for the device's
    // lifetime.
    return static_cast<ClipId>(lengths_.size() - 1);
}

double HeadlessAudioDevice::ClipSeconds(ClipId clip) const {
    return clip >= 0 && clip < static_cast<ClipId>(lengths_.size()) ? lengths_[clip] : 0;
}

Voice HeadlessAudioDevice::Play(ClipId clip, float volume, bool loop) {
    if (clip < 0 || clip >= static_cast<ClipId>(lengths_.size())) return {};
    // The first free channel, as the SDL device picks it.
    for (int i = 0; i < kChannels; ++i) {
        Channel& c = channels_[i];
        if (c.active) continue;
        // Overwrites everything left from the channel's previous sound. The serial is incremented
        // before use, so the first voice gets 1 and differs from the 0 of an unused channel.
        c = Channel{clip, std::clamp(volume, 0.0f, 1.0f), loop, true, false, 0, 0, ++nextSerial_};
        return Voice{i, c.serial};
    }
    return {};
}

// Returns null for an empty voice, an ended one, or one whose channel has since been taken over.
// Callers treat null as nothing to do.
HeadlessAudioDevice::Channel* HeadlessAudioDevice::Live(Voice v) {
    if (v.channel < 0 || v.channel >= kChannels) return nullptr;
    Channel& c = channels_[v.channel];
    return c.active && c.serial == v.serial ? &c : nullptr;
}

const HeadlessAudioDevice::Channel* HeadlessAudioDevice::Find(Voice v) const {
    // The cast lets both versions share one check; nothing is modified, and the result is const
    // again.
    return const_cast<HeadlessAudioDevice*>(this)->Live(v);
}

void HeadlessAudioDevice::Stop(Voice v) {
    if (Channel* c = Live(v)) c->active = false;
}

void HeadlessAudioDevice::Pause(Voice v) {
    if (Channel* c = Live(v)) c->paused = true;
}

void HeadlessAudioDevice::Resume(Voice v) {
    if (Channel* c = Live(v)) c->paused = false;
}

void HeadlessAudioDevice::SetVolume(Voice v, float volume) {
    if (Channel* c = Live(v)) c->volume = std::clamp(volume, 0.0f, 1.0f);
}

VoiceState HeadlessAudioDevice::State(Voice v) const {
    const Channel* c = Find(v);
    if (!c) return VoiceState::Stopped;
    return c->paused ? VoiceState::Paused : VoiceState::Playing;
}

void HeadlessAudioDevice::StopAll() {
    // Serials stay in place, but voices handed out earlier now read as stopped because their
    // channels are inactive.
    for (Channel& c : channels_) c.active = false;
}

void HeadlessAudioDevice::Advance(double seconds) {
    if (seconds <= 0) return;
    for (Channel& c : channels_) {
        if (!c.active || c.paused) continue;
        const double len = lengths_[c.clip];
        c.position += seconds;
        // Reaching the exact length counts as the end.
        if (c.position < len) continue;
        if (!c.loop) {
            c.active = false;
        } else if (len > 0) {
            // One long step may cover several rounds: with a length of 2 s and a position of 5.5
            // s, wraps is 2, loopsDone grows by 2 and the position becomes 1.5 s. A clip of zero
            // length skips this, which avoids dividing by zero.
            const double wraps = std::floor(c.position / len);
            c.loopsDone += static_cast<int>(wraps);
            c.position -= wraps * len;
        }
    }
}

std::vector<Voice> HeadlessAudioDevice::ActiveVoices() const {
    std::vector<Voice> out;
    for (int i = 0; i < kChannels; ++i)
        if (channels_[i].active) out.push_back({i, channels_[i].serial});
    return out;
}

}  // namespace platform
