#include "platform/audio/Synth.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <map>
#include <nlohmann/json.hpp>
#include <numbers>
#include <span>

#include "platform/core/Content.h"

namespace platform {

namespace {

// ---------------------------------------------------------------------------------------------
// Reading a description. Every read goes through a Node that knows its path, so any fault can
// name the exact field.

struct Range {
    double lo, hi;
    bool loOpen = false;  // lo itself is refused
    bool hiOpen = false;
};

std::string Num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

class Node {
public:
    Node(const Json& j, std::string path, const std::string& file)
        : j_(&j), path_(std::move(path)), file_(&file) {}

    const Json& json() const { return *j_; }

    [[noreturn]] void Fail(const std::string& why) const {
        throw LoadError(*file_ + ": " + (path_.empty() ? "" : path_ + ": ") + why);
    }

    bool Has(const char* key) const { return j_->contains(key); }

    Node Child(const char* key) const {
        const std::string path = path_.empty() ? key : path_ + "." + key;
        auto it = j_->find(key);
        if (it == j_->end()) Node(*j_, path, *file_).Fail("missing");
        return Node(*it, path, *file_);
    }

    Node At(std::size_t i) const {
        return Node((*j_)[i], path_ + "[" + std::to_string(i) + "]", *file_);
    }

    // This node must be an object holding only these keys.
    void Allow(std::initializer_list<const char*> keys) const {
        ExpectObject();
        for (const auto& item : j_->items()) {
            const std::string& key = item.key();  // a lambda may not capture a binding in C++20
            const bool known =
                std::any_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; });
            if (!known) Child(key.c_str()).Fail("unknown field");
        }
    }

    void ExpectObject() const {
        if (!j_->is_object()) Fail(std::string("expected an object") + Got());
    }

    std::size_t ArraySize(bool allowEmpty) const {
        if (!j_->is_array()) Fail(std::string("expected an array") + Got());
        if (!allowEmpty && j_->empty()) Fail("must not be empty");
        return j_->size();
    }

    double Number(Range r) const {
        if (!j_->is_number()) Fail(std::string("expected a number") + Got());
        const double v = j_->get<double>();
        CheckRange(v, r);
        return v;
    }

    long Integer(Range r) const {
        if (!j_->is_number_integer()) Fail(std::string("expected a whole number") + Got());
        const long v = j_->get<long>();
        CheckRange(static_cast<double>(v), r);
        return v;
    }

    bool Bool() const {
        if (!j_->is_boolean()) Fail(std::string("expected true or false") + Got());
        return j_->get<bool>();
    }

    const std::string& Text() const {
        if (!j_->is_string()) Fail(std::string("expected a text") + Got());
        return j_->get_ref<const std::string&>();
    }

    double Number(const char* key, double def, Range r) const {
        return Has(key) ? Child(key).Number(r) : def;
    }
    long Integer(const char* key, long def, Range r) const {
        return Has(key) ? Child(key).Integer(r) : def;
    }

private:
    std::string Got() const { return std::string(" (got ") + j_->type_name() + ")"; }

    void CheckRange(double v, Range r) const {
        const bool low = r.loOpen ? v <= r.lo : v < r.lo;
        const bool high = r.hiOpen ? v >= r.hi : v > r.hi;
        if (!low && !high) return;
        const std::string from = (r.loOpen ? "> " : ">= ") + Num(r.lo);
        if (r.hi == INFINITY) Fail("must be " + from + ", got " + Num(v));
        const std::string to = (r.hiOpen ? "< " : "<= ") + Num(r.hi);
        Fail("must be " + from + " and " + to + ", got " + Num(v));
    }

    const Json* j_;
    std::string path_;
    const std::string* file_;
};

constexpr Range kPositive{0, INFINITY, true, false};
constexpr Range kNonNegative{0, INFINITY, false, false};
constexpr Range kUnit{0, 1, false, false};
constexpr Range kHz{0, kSampleRate, true, false};
constexpr Range kCutoff{0, kSampleRate / 2.0, true, false};
constexpr Range kSeed{0, 4294967295.0, false, false};
constexpr double kMaxClipSeconds = 600;

// ---------------------------------------------------------------------------------------------
// What a description asks for.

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
    n.Fail("\"" + name + "\" is not a wave (sine, square, triangle, saw, noise)");
}

// A fixed value or {"start", "end", "curve"}.
Sweep ReadSweep(const Node& n, Range r) {
    Sweep s;
    s.set = true;
    if (n.json().is_number()) {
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

Envelope ReadEnvelope(const Node& n) {
    n.Allow({"attack", "decay", "sustain", "release"});
    Envelope e;
    e.attack = n.Number("attack", e.attack, kNonNegative);
    e.decay = n.Number("decay", e.decay, kNonNegative);
    e.sustain = n.Number("sustain", e.sustain, kUnit);
    e.release = n.Number("release", e.release, kNonNegative);
    return e;
}

Tone ReadTone(const Node& n, std::uint32_t defaultSeed) {
    Tone t;
    t.wave = ReadWave(n.Child("wave"));
    if (n.Has("envelope")) t.env = ReadEnvelope(n.Child("envelope"));
    t.volume = n.Number("volume", 1, kUnit);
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
    v.delay = n.Number("delay", 0, {0, kMaxClipSeconds, false, false});
    return v;
}

// ---------------------------------------------------------------------------------------------
// Rendering one tone into a float buffer.

// Table sine: std::sin per sample would eat the whole load-time budget on the music.
class SineTable {
public:
    static constexpr int kSize = 4096;
    SineTable() {
        for (int i = 0; i <= kSize; ++i)
            t_[i] = static_cast<float>(std::sin(2 * std::numbers::pi * i / kSize));
    }
    // phase in [0, 1)
    float operator()(double phase) const {
        const double x = phase * kSize;
        const int i = static_cast<int>(x);
        const float f = static_cast<float>(x - i);
        return t_[i] + (t_[i + 1] - t_[i]) * f;
    }

private:
    std::array<float, kSize + 1> t_;
};

const SineTable kSine;

// Band-limits the jumps of square and saw waves so high notes do not alias into a hiss.
inline double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

// A per-sample value that moves from start to end over n samples, then holds.
class Glide {
public:
    Glide(const Sweep& s, std::size_t n) : v_(s.start), end_(s.end), exp_(s.exp), left_(n) {
        if (n == 0 || s.start == s.end) {
            left_ = 0;
            return;
        }
        step_ = exp_ ? std::pow(s.end / s.start, 1.0 / static_cast<double>(n))
                     : (s.end - s.start) / static_cast<double>(n);
    }
    double value() const { return v_; }
    void Next() {
        if (left_ == 0) return;
        if (--left_ == 0)
            v_ = end_;  // land exactly on the end, whatever the rounding
        else
            v_ = exp_ ? v_ * step_ : v_ + step_;
    }

private:
    double v_, end_, step_ = 0;
    bool exp_;
    std::size_t left_;
};

// A stretch of an envelope: the level starts at `level` and moves by `slope` per sample.
struct Segment {
    std::size_t begin, end;
    float level, slope;
};

// Linear attack, decay to sustain, held until the gate closes, then a linear release from
// whatever level it had reached (a note shorter than its attack still fades cleanly).
class EnvelopeShape {
public:
    EnvelopeShape(const Envelope& e, std::size_t gate)
        : a_(e.attack * kSampleRate),
          d_(e.decay * kSampleRate),
          r_(e.release * kSampleRate),
          s_(e.sustain),
          gate_(gate) {}

    // Samples after which the tone is silent for good: a percussive envelope (no sustain)
    // is over after its decay, however long the note is held.
    std::size_t Audible(std::size_t total) const {
        if (s_ == 0 && a_ + d_ <= static_cast<double>(gate_)) return std::min(total, Ceil(a_ + d_));
        return total;
    }

    // The stages within the first n samples. Each stage ends before its level would cross
    // its target, so no level ever leaves 0..1.
    std::vector<Segment> Segments(std::size_t n) const {
        std::vector<Segment> out;
        const std::size_t gate = std::min(n, gate_);
        const std::size_t aEnd = std::min(gate, Ceil(a_));
        const std::size_t dEnd = std::min(gate, Ceil(a_ + d_));
        auto add = [&](std::size_t b, std::size_t e, double level, double slope) {
            if (e > b) out.push_back({b, e, static_cast<float>(level), static_cast<float>(slope)});
        };
        add(0, aEnd, 0, a_ > 0 ? 1 / a_ : 0);
        add(aEnd, dEnd, Held(static_cast<double>(aEnd)), d_ > 0 ? -(1 - s_) / d_ : 0);
        add(dEnd, gate, s_, 0);
        if (r_ > 0 && gate < n) {
            const double from = Held(static_cast<double>(gate_));
            add(gate, std::min(n, gate + Ceil(r_)), from, -from / r_);
        }
        return out;
    }

private:
    static std::size_t Ceil(double x) { return static_cast<std::size_t>(std::ceil(x)); }
    double Held(double t) const {
        if (t < a_) return t / a_;
        if (t < a_ + d_) return 1 - (1 - s_) * (t - a_) / d_;
        return s_;
    }
    double a_, d_, r_, s_;
    std::size_t gate_;
};

// xorshift32: tiny, fast and seeded per voice, so a clip never depends on global state.
class NoiseSource {
public:
    explicit NoiseSource(std::uint32_t seed) : s_(seed * 2654435761u + 0x9E3779B9u) {
        if (s_ == 0) s_ = 1;
    }
    float Next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return static_cast<float>(s_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
    }

private:
    std::uint32_t s_;
};

// The raw wave, one function per shape so the sample loop carries no shape test. inc(i) is
// the phase step (cycles per sample) at sample i.
template <Wave W, class Inc>
void Oscillate(const Tone& t, Inc inc, std::span<float> raw) {
    double phase = 0;
    NoiseSource noise(t.seed);
    float held = noise.Next();
    const double duty = t.duty;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const double dt = inc(i);
        double s;
        if constexpr (W == Wave::Sine) {
            s = kSine(phase);
        } else if constexpr (W == Wave::Triangle) {
            s = 4 * std::abs(phase - 0.5) - 1;
        } else if constexpr (W == Wave::Saw) {
            s = 2 * phase - 1 - PolyBlep(phase, dt);
        } else if constexpr (W == Wave::Square) {
            double down = phase - duty;
            if (down < 0) down += 1;
            s = (phase < duty ? 1 : -1) + PolyBlep(phase, dt) - PolyBlep(down, dt);
        } else {
            s = held;
        }
        raw[i] = static_cast<float>(s);
        phase += dt;
        if (phase >= 1) {
            phase -= 1;
            if constexpr (W == Wave::Noise) held = noise.Next();
        }
    }
}

template <class Inc>
void Oscillate(const Tone& t, Inc inc, std::span<float> raw) {
    switch (t.wave) {
        case Wave::Sine:
            return Oscillate<Wave::Sine>(t, inc, raw);
        case Wave::Square:
            return Oscillate<Wave::Square>(t, inc, raw);
        case Wave::Triangle:
            return Oscillate<Wave::Triangle>(t, inc, raw);
        case Wave::Saw:
            return Oscillate<Wave::Saw>(t, inc, raw);
        case Wave::Noise:
            return Oscillate<Wave::Noise>(t, inc, raw);
    }
}

// One-pole filter coefficient; w/(1+w) instead of 1-exp(-w) keeps exp out of the sample loop.
inline float OnePole(double hz) {
    const double w = 2 * std::numbers::pi * hz / kSampleRate;
    return static_cast<float>(w / (1 + w));
}

template <bool High>
void Filter(const Sweep& cutoff, std::size_t sweep, std::span<float> raw) {
    float y = 0;
    auto step = [&y](float& x, float a) {
        y += a * (x - y);
        x = High ? x - y : y;
    };
    if (cutoff.start == cutoff.end) {
        const float a = OnePole(cutoff.start);
        for (float& x : raw) step(x, a);
        return;
    }
    Glide c(cutoff, sweep);
    for (float& x : raw) {
        step(x, OnePole(c.value()));
        c.Next();
    }
}

constexpr double kInvRate = 1.0 / kSampleRate;

// One tone's wave before its envelope: pitch, filters and their sweeps (over the first
// `sweep` samples), in passes so each loop stays small.
void RenderRaw(const Tone& t, const Sweep& freq, std::size_t sweep, std::span<float> raw) {
    // Tones stop at Nyquist; held noise may go up to a new level every sample.
    const double maxInc = t.wave == Wave::Noise ? 1.0 : 0.5;
    const bool bends = t.bendSemis != 0 && t.bendTime > 0;
    if (!freq.set) {
        NoiseSource noise(t.seed);
        for (float& x : raw) x = noise.Next();
    } else if (freq.start == freq.end && !bends && t.vibDepth == 0) {
        const double inc = std::min(freq.start * kInvRate, maxInc);
        Oscillate(
            t, [inc](std::size_t) { return inc; }, raw);
    } else {
        // The pitch moves: work out every sample's step first.
        std::vector<double> incs(raw.size());
        Glide pitch(freq, sweep);
        Glide bend({1, std::exp2(t.bendSemis / 12), true, true},
                   static_cast<std::size_t>(t.bendTime * kSampleRate));
        // Small-depth vibrato: 2^(x/12) ~ 1 + x ln2/12, close enough for a few semitones.
        const double vibK = t.vibDepth * std::numbers::ln2 / 12;
        // Vibrato moves a few times a second: a new depth every 16 samples is smooth enough.
        const double vibInc = t.vibRate * kInvRate * 16;
        double vibPhase = 0, vib = 1;
        for (std::size_t i = 0; i < raw.size(); ++i) {
            if (vibK > 0 && i % 16 == 0) {
                vib = 1 + vibK * kSine(vibPhase);
                vibPhase += vibInc;
                vibPhase -= std::floor(vibPhase);
            }
            incs[i] = std::min(pitch.value() * bend.value() * vib * kInvRate, maxInc);
            pitch.Next();
            bend.Next();
        }
        Oscillate(
            t, [&incs](std::size_t i) { return incs[i]; }, raw);
    }
    if (t.lowpass.set) Filter<false>(t.lowpass, sweep, raw);
    if (t.highpass.set) Filter<true>(t.highpass, sweep, raw);
}

std::size_t Samples(double seconds) {
    return static_cast<std::size_t>(std::llround(seconds * kSampleRate));
}

// Every clip has at least one frame, so a backend never meets an empty sound.
std::size_t AtLeastOne(std::size_t frames) {
    return std::max<std::size_t>(frames, 1);
}

// ---------------------------------------------------------------------------------------------
// Mixing to the output.

// The clip being built, in float until the end so layers can add up past full scale before the
// master volume brings them back.
class Mix {
public:
    bool stereo = false;
    std::vector<float> left, right;  // right unused in mono

    void Resize(std::size_t frames) {
        left.assign(frames, 0);
        if (stereo) right.assign(frames, 0);
    }
    // Adds a mono sound at frame `at`, shaped by its envelope; with wrap, what runs past the
    // end continues at the start (a looping song's last tails).
    void AddNote(std::span<const float> raw, const std::vector<Segment>& env, float vol,
                 std::size_t at, double pan, bool wrap) {
        const std::size_t n = left.size();
        if (n == 0) return;
        const float gl = vol * static_cast<float>(std::min(1.0, 1 - pan));
        const float gr = vol * static_cast<float>(std::min(1.0, 1 + pan));
        for (const Segment& seg : env) {
            std::size_t k = seg.begin;
            while (k < seg.end) {
                const std::size_t pos = (at + k) % n;
                if (!wrap && at + k >= n) return;
                const std::size_t run = std::min(seg.end - k, n - pos);
                const float level = seg.level + seg.slope * static_cast<float>(k - seg.begin);
                if (stereo) {
                    AddRamp(&left[pos], &raw[k], run, level, seg.slope, gl);
                    AddRamp(&right[pos], &raw[k], run, level, seg.slope, gr);
                } else {
                    AddRamp(&left[pos], &raw[k], run, level, seg.slope, vol);
                }
                k += run;
            }
        }
    }

    ClipSamples Finish(double volume, bool loops) const {
        ClipSamples c;
        c.channels = stereo ? 2 : 1;
        c.loops = loops;
        c.samples.resize(left.size() * c.channels);
        const float v = static_cast<float>(volume);
        if (stereo) {
            To16(left, v, c.samples.data(), 2);
            To16(right, v, c.samples.data() + 1, 2);
        } else {
            To16(left, v, c.samples.data(), 1);
        }
        return c;
    }

private:
    // Rounds by truncating a value made positive: no libm call per sample.
    static void To16(const std::vector<float>& in, float volume, std::int16_t* out, int stride) {
        for (std::size_t i = 0; i < in.size(); ++i) {
            const float y = std::min(std::max(in[i] * volume, -1.0f), 1.0f) * 32767.0f + 32768.5f;
            out[i * stride] = static_cast<std::int16_t>(static_cast<int>(y) - 32768);
        }
    }

    // dst[k] += src[k] * (level + slope * k) * gain. In blocks of 8 with the level worked out
    // per block, so the compiler vectorises it: the mix of every note passes through here.
    static void AddRamp(float* __restrict dst, const float* __restrict src, std::size_t n,
                        float level, float slope, float gain) {
        static constexpr float kStep[8] = {0, 1, 2, 3, 4, 5, 6, 7};
        std::size_t k = 0;
        for (; k + 8 <= n; k += 8) {
            const float base = level + slope * static_cast<float>(k);
            for (int j = 0; j < 8; ++j)
                dst[k + j] += src[k + j] * ((base + slope * kStep[j]) * gain);
        }
        for (; k < n; ++k) dst[k] += src[k] * ((level + slope * static_cast<float>(k)) * gain);
    }
};

// ---------------------------------------------------------------------------------------------
// Effects.

ClipSamples SynthesizeEffect(const Node& root) {
    std::vector<Voice> voices;
    double volume = 1;
    if (root.Has("voices")) {
        root.Allow({"voices", "volume", "seed"});
        volume = root.Number("volume", 1, kUnit);
        const auto seed = static_cast<std::uint32_t>(root.Integer("seed", 1, kSeed));
        const Node list = root.Child("voices");
        const std::size_t n = list.ArraySize(false);
        for (std::size_t i = 0; i < n; ++i)
            voices.push_back(ReadVoice(list.At(i), seed + static_cast<std::uint32_t>(i)));
    } else {
        voices.push_back(ReadVoice(root, 1));
    }

    Mix mix;
    std::size_t frames = 0;
    for (const Voice& v : voices) {
        mix.stereo = mix.stereo || v.tone.pan != 0;
        frames = std::max(frames, Samples(v.delay) + Samples(v.duration));
    }
    mix.Resize(AtLeastOne(frames));
    for (const Voice& v : voices) {
        const std::size_t total = Samples(v.duration);
        const std::size_t release = std::min(total, Samples(v.tone.env.release));
        const EnvelopeShape env(v.tone.env, total - release);
        std::vector<float> raw(env.Audible(total));
        RenderRaw(v.tone, v.freq, total, raw);
        mix.AddNote(raw, env.Segments(raw.size()), static_cast<float>(v.tone.volume),
                    Samples(v.delay), v.tone.pan, false);
    }
    return mix.Finish(volume, false);
}

// ---------------------------------------------------------------------------------------------
// Music.

struct NoteEvent {
    double beat, beats;
    int semitone;  // MIDI number; rests are not events
};

struct Track {
    Tone tone;
    double gate = 0.9;
    std::vector<NoteEvent> notes;
    double beats = 0;  // length, with repeats
};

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
            if (ec != std::errc() || end != last || !(beats > 0) || beats > 1024)
                tok.Fail("\"" + text + "\": the length after ':' must be a number of beats > 0");
        }
        if (name != "-") {
            double hz = 0;
            if (!NoteFrequency(name, hz)) tok.Fail("\"" + name + "\" is not a note");
            track.notes.push_back({beat, beats, Midi(hz) + transpose});
        }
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
    Track once;
    double len = 0;
    ReadNotes(n.Child("notes"), &patterns, beat, transpose, once, len);
    for (long r = 0; r < repeat; ++r)
        for (NoteEvent e : once.notes) {
            e.beat += len * static_cast<double>(r);
            t.notes.push_back(e);
        }
    t.beats = len * static_cast<double>(repeat);
    return t;
}

double MidiHz(int m) {
    return 440 * std::exp2((m - 69) / 12.0);
}

// Renders a track's notes into the mix. A chiptune plays the same few pitches all song long,
// and a tone's wave does not depend on how long it is held, so each pitch is rendered once
// (as long as its longest note needs) and every note is that wave under its own envelope.
void RenderTrack(const Track& t, double samplesPerBeat, bool wrap, Mix& mix) {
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
        const auto gate = static_cast<std::size_t>(std::llround(e.beats * samplesPerBeat * t.gate));
        const std::size_t length = EnvelopeShape(t.tone.env, gate).Audible(gate + release);
        const auto at = static_cast<std::size_t>(std::llround(e.beat * samplesPerBeat));
        placed.push_back({at, gate, length, e.semitone});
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
        const auto& raw = waves.at({p.key, sweeps ? p.gate : 0});
        const EnvelopeShape env(t.tone.env, p.gate);
        mix.AddNote(std::span(raw).first(p.length), env.Segments(p.length), vol, p.at, t.tone.pan,
                    wrap);
    }
}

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

    Mix mix;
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

}  // namespace

bool NoteFrequency(const std::string& name, double& hz) {
    static constexpr std::array<int, 7> kSemis{9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name.size() > 3 || name[0] < 'A' || name[0] > 'G') return false;
    int semi = kSemis[name[0] - 'A'];
    std::size_t i = 1;
    if (name[i] == '#')
        ++semi, ++i;
    else if (name[i] == 'b')
        --semi, ++i;
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '8') return false;
    const int midi = 12 * (name[i] - '0' + 1) + semi;
    hz = MidiHz(midi);
    return true;
}

ClipSamples Synthesize(const Json& description, const std::string& file) {
    const Node root(description, "", file);
    root.ExpectObject();
    return root.Has("tracks") ? SynthesizeMusic(root) : SynthesizeEffect(root);
}

}  // namespace platform
