#pragma once
// The two kinds of clip a description makes: a sound effect and a song.
#include <cmath>

#include "platform/audio/Synth.h"
#include "platform/audio/synth/Node.h"

namespace platform::synth {

ClipSamples SynthesizeEffect(const Node& root);
ClipSamples SynthesizeMusic(const Node& root);

inline double MidiHz(int m) {
    return 440 * std::exp2((m - 69) / 12.0);
}

}  // namespace platform::synth
