#include "platform/audio/synth/Tone.h"

#include <array>
#include <numbers>

namespace platform::synth {

namespace {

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

// Made at the first sound synthesised, not before the program's main: the desktop game makes
// its sounds on its loading thread, beside the window opening.
const SineTable& Sine() {
    static const SineTable table;
    return table;
}

// Band-limits the jumps of square and saw waves so high notes do not alias into a hiss.
double PolyBlep(double t, double dt) {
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
    [[maybe_unused]] const SineTable& sine = Sine();
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const double dt = inc(i);
        double s;
        if constexpr (W == Wave::Sine) {
            s = sine(phase);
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
float OnePole(double hz) {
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

}  // namespace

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
        const SineTable& sine = Sine();
        for (std::size_t i = 0; i < raw.size(); ++i) {
            if (vibK > 0 && i % 16 == 0) {
                vib = 1 + vibK * sine(vibPhase);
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

std::size_t AtLeastOne(std::size_t frames) {
    return std::max<std::size_t>(frames, 1);
}

}  // namespace platform::synth
