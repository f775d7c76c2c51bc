#pragma once
// Clips are synthesised at load time from short JSON descriptions, so the game ships no audio
// files and a sound is tuned by editing numbers. Output is 16-bit at 48 kHz, the rate sound cards
// and browsers run at, so nothing is resampled on the way and a hat's hiss and a square's edge
// keep what lies above 11 kHz. Mono, or interleaved stereo when any voice or track is panned
// (the songs pan a few of their tracks a little, for width; effects stay mono, in the centre).
//
// A sound effect is one voice, or several layered voices under "voices":
//   {"wave": "square", "duration": 0.2, "freq": {"start": 400, "end": 900, "curve": "exp"},
//    "envelope": {"attack": 0.01, "decay": 0.1, "sustain": 0.5, "release": 0.05},
//    "volume": 0.6, "duty": 0.25, "vibrato": {"rate": 6, "depth": 0.3}, "lowpass": 3000,
//    "delay": 0, "pan": 0, "seed": 1}
//   wave      sine | square | triangle | saw | noise
//   duration  seconds, > 0 (the release tail is inside it)
//   freq      Hz, or a sweep over the whole duration {"start", "end", "curve": "linear" | "exp"};
//             for noise it is the rate a new random level is drawn (lower is darker); without
//             it, white noise
//   envelope  seconds and a 0..1 sustain level; defaults attack 0.002, decay 0, sustain 1,
//             release 0.01 (the short ends keep a hard edge from clicking)
//   duty      pulse width of a square, 0..1 exclusive (0.5)
//   vibrato   rate in Hz, depth in semitones
//   lowpass   cutoff in Hz, or a sweep like freq (a one-pole filter; softens noise and saws)
//   highpass  the same, keeping what is above the cutoff (thins noise into a hat or a breath)
//   delay     seconds of silence before the voice (layers make arpeggios and echoes)
//   pan       -1 (left) .. 1 (right)
//   seed      noise seed; layers differ by default, so two noise layers are not one doubled
// with "volume" (0..1, default 1) and "seed" also allowed at the top of a layered effect.
//
// Music (any description with "tracks"):
//   {"bpm": 150, "loop": true, "volume": 0.8,
//    "patterns": {"riff": ["C5:0.5", "E5:0.5", "-", "G5:2"]},
//    "tracks": [{"instrument": {"wave": "square", "duty": 0.25, "envelope": {...},
//                               "volume": 0.5, "bend": {"semitones": -12, "time": 0.05},
//                               "vibrato": {...}, "lowpass": ..., "pan": 0, "seed": 3},
//                "beat": 0.5, "gate": 0.9, "repeat": 2, "transpose": 0,
//                "notes": ["*riff", "A4", "-:1.5", "C#5:0.25"]}]}
//   notes     "NOTE[:BEATS]" with NOTE a letter A-G, an optional # or b and an octave 0-8
//             ("C4" is middle C); "-" is a rest; "*NAME" plays a pattern; BEATS defaults to
//             the track's "beat" (1). A noise instrument draws new levels at 16 times the
//             note's Hz, so the note picks the colour: C4 crunches like a snare, C8 hisses.
//   gate      the fraction of a note's length it is held before its release (0.9)
//   bend      a per-note pitch glide (kicks, toms, zaps); an instrument's filter sweeps run
//             over each note's held part
//   repeat    plays the track's notes this many times (a one-bar drum loop under a long tune)
//   loop      the song repeats: its length is exactly the longest track and the release tails
//             of the last notes wrap to the start, so the seam is inaudible. A one-shot
//             jingle ("loop": false) instead grows to hold its last tail.
//
// The same description always gives the same samples: noise is seeded per voice and there is
// no other state. A bad description is refused with a LoadError naming the file and the field
// path, e.g. `content/sounds/dash.json: notes[3]: "H4" is not a note`; unknown fields are
// refused too, so a misspelt field never silently falls back to its default.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace platform {

using Json = nlohmann::ordered_json;

inline constexpr int kSampleRate = 48000;  // Hz

struct ClipSamples {
    int sampleRate = kSampleRate;
    int channels = 1;                   // 1 or 2 (interleaved left, right)
    std::vector<std::int16_t> samples;  // frames * channels
    bool loops = false;                 // rendered as a seamless loop

    std::size_t frames() const { return channels ? samples.size() / channels : 0; }
    double seconds() const { return static_cast<double>(frames()) / sampleRate; }
};

// Throws LoadError("FILE: PATH: reason") for a bad description.
ClipSamples Synthesize(const Json& description, const std::string& file);

// Hz of a note name ("A4" = 440); false when the text is not a note.
bool NoteFrequency(const std::string& name, double& hz);

}  // namespace platform
