/*
 * Reads JSON nodes into plain Tone, Voice and Sweep values that the renderers use without further
 * checks. ReadVoice adds duration, pitch and delay to what ReadTone reads, and ReadTone hands the
 * envelope, wave and filters to smaller readers. An optional field that is absent keeps a default,
 * while a bad value ends the read through the node's Fail, so a half-read Voice or Tone never
 * reaches a caller.
 */
#include "platform/audio/synth/Description.h"

#include <array>
#include <utility>

namespace platform::synth {

namespace {

Wave ReadWave(const Node& n) {
    static constexpr std::array<std::pair<const char*, Wave>, 5> kWaves{
        {{"sine", Wave::Sine},
         {"square", Wave::Square},
         {"triangle", Wave::Triangle},
         {"saw", Wave::Saw},
         {"noise", Wave::Noise}}};
    const std::string& name = n.Text();
    for (const auto& [k, w] : kWaves)
        if (name == k) return w;
    // Reached when no table entry matched. Fail must not return here, since there is no Wave to
    // give back.
    n.Fail("\"" + name + "\" is not a wave (sine, square, triangle, saw, noise)");
}

Envelope ReadEnvelope(const Node& n) {
    n.Allow({"attack", "decay", "sustain", "release"});
    Envelope e;
    // The struct's own defaults are passed as fallbacks, so they are kept in one place: {"decay":
    // 0.1} still gets the short attack and release.
    e.attack = n.Number("attack", e.attack, kNonNegative);
    e.decay = n.Number("decay", e.decay, kNonNegative);
    e.sustain = n.Number("sustain", e.sustain, kUnit);
    e.release = n.Number("release", e.release, kNonNegative);
    return e;
}

}  // namespace

Sweep ReadSweep(const Node& n, Range r) {
    Sweep s;
    // Tells a sweep that was asked for from a default Sweep, whose zeros mean no filter, or for
    // noise no rate.
    s.set = true;
    if (n.json().is_number()) {
        // Equal ends mark a value that does not move; RenderTrack compares them to decide whether
        // notes of one pitch can share a wave.
        s.start = s.end = n.Number(r);
        return s;
    }
    if (!n.json().is_object()) n.Fail("expected a number or {\"start\", \"end\", \"curve\"}");
    n.Allow({"start", "end", "curve"});
    s.start = n.Child("start").Number(r);
    s.end = n.Child("end").Number(r);
    if (n.Has("curve")) {
        const Node c = n.Child("curve");
        const std::string& name = c.Text();
        if (name != "linear" && name != "exp") c.Fail("\"" + name + "\" is not linear or exp");
        s.exp = name == "exp";
    }
    return s;
}

// Does not check for unknown fields, because voices and instruments permit different ones: the
// caller must call Allow with LD_TONE_KEYS first.
Tone ReadTone(const Node& n, std::uint32_t defaultSeed) {
    Tone t;
    t.wave = ReadWave(n.Child("wave"));
    if (n.Has("envelope")) t.env = ReadEnvelope(n.Child("envelope"));
    t.volume = n.Number("volume", 1, kUnit);
    // Both ends are open, so a square always has a high and a low part.
    t.duty = n.Number("duty", 0.5, {0, 1, true, true});
    if (n.Has("vibrato")) {
        const Node v = n.Child("vibrato");
        v.Allow({"rate", "depth"});
        t.vibRate = v.Child("rate").Number(kNonNegative);
        t.vibDepth = v.Child("depth").Number({0, 12, false, false});
    }
    if (n.Has("lowpass")) t.lowpass = ReadSweep(n.Child("lowpass"), kCutoff);
    if (n.Has("highpass")) t.highpass = ReadSweep(n.Child("highpass"), kCutoff);
    t.pan = n.Number("pan", 0, {-1, 1, false, false});
    if (n.Has("bend")) {
        const Node b = n.Child("bend");
        b.Allow({"semitones", "time"});
        t.bendSemis = b.Child("semitones").Number({-96, 96, false, false});
        t.bendTime = b.Child("time").Number(kPositive);
    }
    t.seed = static_cast<std::uint32_t>(n.Integer("seed", defaultSeed, kSeed));
    return t;
}

Voice ReadVoice(const Node& n, std::uint32_t defaultSeed) {
    n.Allow({LD_TONE_KEYS, "duration", "freq", "delay"});
    Voice v;
    v.tone = ReadTone(n, defaultSeed);
    v.duration = n.Child("duration").Number(kPositive);
    if (v.duration > kMaxClipSeconds)
        n.Child("duration")
            .Fail("must be at most " + Num(kMaxClipSeconds) + ", got " + Num(v.duration));
    // White noise needs no rate; every tone needs a pitch.
    if (n.Has("freq") || v.tone.wave != Wave::Noise) v.freq = ReadSweep(n.Child("freq"), kHz);
    // Limited separately from the duration, so a delayed voice can end as late as twice
    // kMaxClipSeconds.
    v.delay = n.Number("delay", 0, {0, kMaxClipSeconds, false, false});
    return v;
}

}  // namespace platform::synth
