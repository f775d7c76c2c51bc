#include <charconv>
#include <map>
#include <string_view>

#include "platform/audio/synth/Clips.h"
#include "platform/audio/synth/Description.h"
#include "platform/audio/synth/Mix.h"
#include "platform/audio/synth/Tone.h"

namespace platform::synth {

namespace {

struct NoteEvent {
    // Start, counted from the beginning of the track, and length before the gate shortens it.
    double beat, beats;
    int semitone;  // MIDI number; rests are not events
};

struct Track {
    Tone tone;
    double gate = 0.9;
    std::vector<NoteEvent> notes;
    double beats = 0;  // length, with repeats
};

// Undoes MidiHz. Rounding matters because the logarithm can land just under a whole number: C4,
// about 261.63 Hz, must give 60 and not 59.
int Midi(double hz) {
    return static_cast<int>(std::lround(69 + 12 * std::log2(hz / 440)));
}

using Patterns = std::map<std::string, Node, std::less<>>;

// Appends the notes of one token list, expanding "*pattern"s.
void ReadNotes(const Node& list, const Patterns* patterns, double defaultBeats, int transpose,
               Track& track, double& beat) {
    const std::size_t n = list.ArraySize(true);
    for (std::size_t i = 0; i < n; ++i) {
        const Node tok = list.At(i);
        const std::string& text = tok.Text();
        if (!text.empty() && text[0] == '*') {
            if (!patterns) tok.Fail("a pattern cannot play another pattern");
            auto it = patterns->find(std::string_view(text).substr(1));
            if (it == patterns->end()) tok.Fail("no pattern \"" + text.substr(1) + "\"");
            // The pattern is read with this track's default length and transposition and moves the
            // same beat on, so it can sound different in each track. Passing no patterns limits
            // the nesting to one level, which also rules out endless recursion.
            ReadNotes(it->second, nullptr, defaultBeats, transpose, track, beat);
            continue;
        }
        const auto colon = text.find(':');
        const std::string name = text.substr(0, colon);
        double beats = defaultBeats;
        if (colon != std::string::npos) {
            const char* first = text.data() + colon + 1;
            const char* last = text.data() + text.size();
            auto [end, ec] = std::from_chars(first, last, beats);
            // Refuses trailing text such as "0.5x". from_chars also accepts "nan" and "inf": the
            // negated test catches the first, the upper limit the second.
            if (ec != std::errc() || end != last || !(beats > 0) || beats > 1024)
                tok.Fail("\"" + text + "\": the length after ':' must be a number of beats > 0");
        }
        if (name != "-") {
            double hz = 0;
            if (!NoteFrequency(name, hz)) tok.Fail("\"" + name + "\" is not a note");
            track.notes.push_back({beat, beats, Midi(hz) + transpose});
        }
        // Rests move the time on too, though they leave no event, so a rest at the end still
        // counts towards the track's length.
        beat += beats;
    }
}

Track ReadTrack(const Node& n, const Patterns& patterns, std::uint32_t seed) {
    n.Allow({"instrument", "beat", "gate", "repeat", "transpose", "notes"});
    Track t;
    const Node inst = n.Child("instrument");
    inst.Allow({LD_TONE_KEYS});
    t.tone = ReadTone(inst, seed);
    t.gate = n.Number("gate", 0.9, {0, 1, true, false});
    const double beat = n.Number("beat", 1, kPositive);
    const long repeat = n.Integer("repeat", 1, {1, 1000, false, false});
    const int transpose = static_cast<int>(n.Integer("transpose", 0, {-48, 48, false, false}));
    // Collects a single pass; only its notes are used, and the settings go in t.
    Track once;
    double len = 0;
    ReadNotes(n.Child("notes"), &patterns, beat, transpose, once, len);
    for (long r = 0; r < repeat; ++r)
        for (NoteEvent e : once.notes) {
            // Each pass is shifted by whole lengths: with len 4 and repeat 3, a note at beat 1
            // sounds at 1, 5 and 9, and the track lasts 12 beats.
            e.beat += len * static_cast<double>(r);
            t.notes.push_back(e);
        }
    t.beats = len * static_cast<double>(repeat);
    return t;
}

// Renders a track's notes into the mix. A chiptune plays the same few pitches all song long,
// and a tone's wave does not depend on how long it is held, so each pitch is rendered once
// (as long as its longest note needs) and every note is that wave under its own envelope.
void RenderTrack(const Track& t, double samplesPerBeat, bool wrap, Mix& mix) {
    // A note in samples: where it starts, how long it is held, how much of it is mixed in, and its
    // MIDI number.
    struct Placed {
        std::size_t at, gate, length;
        int key;
    };
    // A swept filter moves over the held part of a note, so then the length matters too.
    const bool sweeps = (t.tone.lowpass.set && t.tone.lowpass.start != t.tone.lowpass.end) ||
                        (t.tone.highpass.set && t.tone.highpass.start != t.tone.highpass.end);
    const std::size_t release = Samples(t.tone.env.release);
    std::vector<Placed> placed;
    std::map<std::pair<int, std::size_t>, std::size_t> longest;  // (pitch, gate?) -> samples
    for (const NoteEvent& e : t.notes) {
        // At 150 bpm a beat is 8820 samples, so a one-beat note with gate 0.9 is held for 7938,
        // and its release follows in the gap before the next note.
        const auto gate = static_cast<std::size_t>(std::llround(e.beats * samplesPerBeat * t.gate));
        const std::size_t length = EnvelopeShape(t.tone.env, gate).Audible(gate + release);
        const auto at = static_cast<std::size_t>(std::llround(e.beat * samplesPerBeat));
        placed.push_back({at, gate, length, e.semitone});
        // Without a moving filter the second part of the key is 0 and all notes of a pitch share
        // one wave; with one, only notes held equally long do.
        std::size_t& l = longest[{e.semitone, sweeps ? gate : 0}];
        l = std::max(l, length);
    }
    std::map<std::pair<int, std::size_t>, std::vector<float>> waves;
    for (const auto& [key, length] : longest) {
        // A noise note's pitch picks how fast new levels come: C4 crunches, C8 hisses.
        const double hz = MidiHz(key.first) * (t.tone.wave == Wave::Noise ? 16 : 1);
        std::vector<float> raw(length);
        RenderRaw(t.tone, Sweep{hz, hz, false, true}, sweeps ? key.second : length, raw);
        waves.emplace(key, std::move(raw));
    }
    const auto vol = static_cast<float>(t.tone.volume);
    for (const Placed& p : placed) {
        // The key must be formed just as it was for longest, or at() throws. The wave is at least
        // p.length long, since longest kept the maximum, so first() stays in range.
        const auto& raw = waves.at({p.key, sweeps ? p.gate : 0});
        const EnvelopeShape env(t.tone.env, p.gate);
        mix.AddNote(std::span(raw).first(p.length), env.Segments(p.length), vol, p.at, t.tone.pan,
                    wrap);
    }
}

}  // namespace

ClipSamples SynthesizeMusic(const Node& root) {
    root.Allow({"bpm", "loop", "volume", "patterns", "tracks"});
    const double bpm = root.Child("bpm").Number({0, 1000, true, false});
    const bool loop = root.Has("loop") ? root.Child("loop").Bool() : true;
    const double volume = root.Number("volume", 1, kUnit);
    Patterns patterns;
    if (root.Has("patterns")) {
        const Node p = root.Child("patterns");
        p.ExpectObject();
        for (const auto& [name, value] : p.json().items())
            patterns.emplace(name, p.Child(name.c_str()));
    }
    const Node list = root.Child("tracks");
    const std::size_t n = list.ArraySize(false);
    std::vector<Track> tracks;
    double beats = 0;
    for (std::size_t i = 0; i < n; ++i) {
        tracks.push_back(ReadTrack(list.At(i), patterns, static_cast<std::uint32_t>(i + 1)));
        beats = std::max(beats, tracks.back().beats);
    }
    const double samplesPerBeat = 60.0 / bpm * kSampleRate;
    if (beats * 60 / bpm > kMaxClipSeconds)
        root.Fail("the song lasts " + Num(beats * 60 / bpm) + " s, longer than " +
                  Num(kMaxClipSeconds));
    if (beats <= 0) list.Fail("no track has any length");

    // The mixing buffers are kept from song to song: a stereo song's are megabytes, and memory
    // fresh from the system costs more to touch than the mixing does, so only the first song
    // pays for it. The samples do not depend on what was there before (Resize clears).
    static thread_local Mix mix;
    mix.stereo = false;
    std::size_t frames = static_cast<std::size_t>(std::llround(beats * samplesPerBeat));
    for (const Track& t : tracks) {
        mix.stereo = mix.stereo || t.tone.pan != 0;
        if (loop) continue;
        // A one-shot keeps its last tails.
        for (const NoteEvent& e : t.notes)
            frames = std::max(frames, static_cast<std::size_t>(std::llround(
                                          (e.beat + e.beats * t.gate) * samplesPerBeat)) +
                                          Samples(t.tone.env.release));
    }
    mix.Resize(AtLeastOne(frames));
    for (const Track& t : tracks) RenderTrack(t, samplesPerBeat, loop, mix);
    return mix.Finish(volume, loop);
}

}  // namespace platform::synth
