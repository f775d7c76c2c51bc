/*
 * Forwards calls to a silent device until Open swaps in the real one. Callers hold ids and serials
 * of this class's own; ids_ and given_ translate them to the current device, so the swap rewrites
 * these tables and leaves callers untouched. Samples are copied only while a real device may still
 * come.
 */
#include "platform/audio/LateAudioDevice.h"

#include <algorithm>

namespace platform {

LateAudioDevice::LateAudioDevice(std::function<std::unique_ptr<AudioDevice>()> open)
    : open_(std::move(open)) {}

void LateAudioDevice::Open() {
    if (real_ || !open_) return;
    std::unique_ptr<AudioDevice> real = open_();
    // One attempt is made. Clearing this also tells Load to stop keeping samples.
    open_ = nullptr;
    if (!real || !real->audible()) {
        clips_.clear();  // silent for good: the state stays where it is
        return;
    }
    // The silent channels still name clips by their old ids, while the loop below overwrites ids_.
    // The copy lets an old id be traced to its index, and from there to the new id.
    const std::vector<ClipId> silentIds = ids_;
    for (std::size_t i = 0; i < clips_.size(); ++i) ids_[i] = real->Load(clips_[i]);
    clips_.clear();
    clips_.shrink_to_fit();
    for (Given& g : given_) {
        const HeadlessAudioDevice::Channel* c = silent_->Find(g.on);
        if (!c) {
            // Ended on the silent device, so it maps to an empty voice, which reads as stopped;
            // the next successful Play removes the entry.
            g.on = {};
            continue;
        }
        const auto at = std::find(silentIds.begin(), silentIds.end(), c->clip) - silentIds.begin();
        g.on = at < std::ptrdiff_t(ids_.size())
                   ? real->Play(ids_[std::size_t(at)], c->volume, c->loop)
                   : Voice{};
        // The real device starts the clip from its beginning, so a paused voice has to be paused
        // again.
        if (c->paused) real->Pause(g.on);
    }
    // Switched last: device() picks real_ as soon as it is set, and the loop above still needs the
    // silent state.
    real_ = std::move(real);
    silent_.reset();
}

ClipId LateAudioDevice::Load(const ClipSamples& clip) {
    if (!real_ && open_) clips_.push_back(clip);
    // Callers get the index into ids_, not the device's id, which may change when the real device
    // opens.
    ids_.push_back(device().Load(clip));
    return ClipId(ids_.size() - 1);
}

Voice LateAudioDevice::Play(ClipId clip, float volume, bool loop) {
    if (clip < 0 || clip >= ClipId(ids_.size())) return {};
    const Voice on = device().Play(ids_[std::size_t(clip)], volume, loop);
    if (!on) return {};
    // Voices that have ended are forgotten as new ones come.
    std::erase_if(given_,
                  [this](const Given& g) { return device().State(g.on) == VoiceState::Stopped; });
    given_.push_back({++nextSerial_, on});
    // The channel is a constant 0 that merely makes the voice non-empty; the serial identifies it.
    return Voice{0, nextSerial_};
}

// An unknown or forgotten voice becomes an empty one, which devices ignore, so the calls below
// need no check.
Voice LateAudioDevice::On(Voice v) const {
    if (!v) return {};
    for (const Given& g : given_)
        if (g.serial == v.serial) return g.on;
    return {};
}

void LateAudioDevice::Stop(Voice v) {
    device().Stop(On(v));
}
void LateAudioDevice::Pause(Voice v) {
    device().Pause(On(v));
}
void LateAudioDevice::Resume(Voice v) {
    device().Resume(On(v));
}
void LateAudioDevice::SetVolume(Voice v, float volume) {
    device().SetVolume(On(v), volume);
}
VoiceState LateAudioDevice::State(Voice v) const {
    return device().State(On(v));
}
void LateAudioDevice::StopAll() {
    device().StopAll();
}
void LateAudioDevice::Advance(double seconds) {
    device().Advance(seconds);
}

}  // namespace platform
