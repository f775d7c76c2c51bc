/*
 * Maps voices to mixer channels. A voice is a channel and the serial of one play on it, so a
 * handle kept after its channel was reused matches nothing and is ignored. Changes to channels go
 * through Locked, while the serials, which the mixer never reads, are handled outside it.
 */
#include "platform/audio/MixingAudioDevice.h"

#include <algorithm>

namespace platform {

namespace {

float Volume(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

ClipId MixingAudioDevice::Load(const ClipSamples& clip) {
    // The mixer runs at the synthesiser's rate; a clip at another would play off pitch.
    if (clip.sampleRate != kSampleRate || clip.channels < 1 || clip.channels > 2) return kNoClip;
    // Each buffer has its own allocation: channels point at the vector itself, which must not move
    // when clips_ grows.
    clips_.push_back(std::make_unique<std::vector<std::int16_t>>(MixerPcm(clip)));
    return static_cast<ClipId>(clips_.size() - 1);
}

Voice MixingAudioDevice::Play(ClipId clip, float volume, bool loop) {
    if (clip < 0 || clip >= static_cast<ClipId>(clips_.size())) return {};
    const std::vector<std::int16_t>* pcm = clips_[std::size_t(clip)].get();
    // Finding a free channel and filling it share one lock. With every channel playing or paused,
    // the new sound is dropped and none is cut off.
    const int ch = Locked([&](Mixer& m) {
        for (int i = 0; i < kChannels; ++i) {
            MixerChannel& c = m.channels[std::size_t(i)];
            if (c.playing) continue;
            c = MixerChannel{pcm, 0, Volume(volume), loop, false, true};
            return i;
        }
        return -1;
    });
    if (ch < 0) return {};
    // If channel 0 played serial 1 and is now given serial 2, the voice {0, 1} fails Mine from
    // here on.
    serials_[std::size_t(ch)] = ++nextSerial_;
    return Voice{ch, serials_[std::size_t(ch)]};
}

bool MixingAudioDevice::Mine(Voice v) const {
    return v.channel >= 0 && v.channel < kChannels && serials_[std::size_t(v.channel)] == v.serial;
}

template <class Fn>
void MixingAudioDevice::Change(Voice v, Fn&& fn) {
    if (!Mine(v)) return;
    Locked([&](Mixer& m) {
        MixerChannel& c = m.channels[std::size_t(v.channel)];
        // A one-shot that ran out keeps its serial until the channel is reused, so Mine alone does
        // not show that it still plays.
        if (c.playing) fn(c);
    });
}

void MixingAudioDevice::Stop(Voice v) {
    Change(v, [](MixerChannel& c) { c.playing = false; });
}
void MixingAudioDevice::Pause(Voice v) {
    Change(v, [](MixerChannel& c) { c.paused = true; });
}
void MixingAudioDevice::Resume(Voice v) {
    Change(v, [](MixerChannel& c) { c.paused = false; });
}
void MixingAudioDevice::SetVolume(Voice v, float volume) {
    Change(v, [&](MixerChannel& c) { c.volume = Volume(volume); });
}

VoiceState MixingAudioDevice::State(Voice v) const {
    if (!Mine(v)) return VoiceState::Stopped;
    return Locked([&](Mixer& m) {
        const MixerChannel& c = m.channels[std::size_t(v.channel)];
        if (!c.playing) return VoiceState::Stopped;
        return c.paused ? VoiceState::Paused : VoiceState::Playing;
    });
}

void MixingAudioDevice::StopAll() {
    Locked([](Mixer& m) {
        for (MixerChannel& c : m.channels) c.playing = false;
    });
}

}  // namespace platform
