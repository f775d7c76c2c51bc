#pragma once
// Rendering one tone into a float buffer: its wave, pitch, filters and envelope.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>
#include <vector>

#include "platform/audio/synth/Description.h"

namespace platform::synth {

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

// One tone's wave before its envelope: pitch, filters and their sweeps (over the first
// `sweep` samples).
void RenderRaw(const Tone& t, const Sweep& freq, std::size_t sweep, std::span<float> raw);

std::size_t Samples(double seconds);
// Every clip has at least one frame, so a backend never meets an empty sound.
std::size_t AtLeastOne(std::size_t frames);

}  // namespace platform::synth
