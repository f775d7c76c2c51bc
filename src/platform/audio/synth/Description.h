#pragma once
// What a sound description asks for: the voices of an effect and the instruments of a song,
// read from their JSON.
#include <cstdint>

#include "platform/audio/synth/Node.h"

namespace platform::synth {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

struct Sweep {
    double start = 0, end = 0;
    bool exp = false;
    bool set = false;
};

struct Envelope {
    double attack = 0.002, decay = 0, sustain = 1, release = 0.01;
};

// What an effect's voice and a music instrument share: how one sound is shaped.
struct Tone {
    Wave wave = Wave::Sine;
    Envelope env;
    double volume = 1;
    double duty = 0.5;
    double vibRate = 0, vibDepth = 0;  // Hz, semitones
    Sweep lowpass, highpass;
    double pan = 0;
    double bendSemis = 0, bendTime = 0;
    std::uint32_t seed = 1;
};

struct Voice {
    Tone tone;
    Sweep freq;
    double duration = 0;
    double delay = 0;
};

#define LD_TONE_KEYS \
    "wave", "envelope", "volume", "duty", "vibrato", "lowpass", "highpass", "pan", "bend", "seed"

Tone ReadTone(const Node& n, std::uint32_t defaultSeed);
Voice ReadVoice(const Node& n, std::uint32_t defaultSeed);
// A fixed value or {"start", "end", "curve"}.
Sweep ReadSweep(const Node& n, Range r);

}  // namespace platform::synth
