/*
 * Mixes into the recording as time passes, on the caller's thread.
 */
#include "platform/audio/RecordingAudioDevice.h"

#include <cmath>

namespace platform {

void RecordingAudioDevice::Advance(double seconds) {
    if (!(seconds > 0)) return;
    // With 0.5 owed and 1.7 frames passing, two are mixed and 0.2 stays owed.
    owed_ += seconds * kSampleRate;
    const double whole = std::floor(owed_);
    owed_ -= whole;
    const auto frames = static_cast<std::size_t>(whole);
    std::vector<std::int16_t>& out = recording_.samples;
    const std::size_t at = out.size();
    out.resize(at + 2 * frames);
    mixer_.Fill(out.data() + at, static_cast<int>(frames));
}

}  // namespace platform
