#pragma once
// Mixing to the output: the clip being built, in float until the end so layers can add up past
// full scale before the master volume brings them back.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/audio/Synth.h"
#include "platform/audio/synth/Tone.h"

namespace platform::synth {

class Mix {
public:
    bool stereo = false;
    // Stereo as middle and side: left = centre + side, right = centre - side (the whole mix is
    // the centre when mono). Most of a song sits in the middle, so its notes are added once,
    // and a song is two buffers, not three.
    std::vector<float> centre, side;

    void Resize(std::size_t frames);
    // Adds a mono sound at frame `at`, shaped by its envelope; with wrap, what runs past the
    // end continues at the start (a looping song's last tails).
    void AddNote(std::span<const float> raw, const std::vector<Segment>& env, float vol,
                 std::size_t at, double pan, bool wrap);
    ClipSamples Finish(double volume, bool loops) const;
};

}  // namespace platform::synth
