#pragma once
// Helpers for the audio tests: descriptions written inline, and measurements of samples.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/audio/Synth.h"

namespace audiotest {

inline platform::ClipSamples Synth(const std::string& json, const std::string& file = "t.json") {
    return platform::Synthesize(platform::Json::parse(json), file);
}

// The message a description is refused with, or "" when it is accepted.
inline std::string Refusal(const std::string& json, const std::string& file = "t.json") {
    try {
        Synth(json, file);
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

struct Pitch {
    double hz = 0;  // mean frequency over the span measured
    double at = 0;  // the middle of that span, seconds
};

// The frequency of a mono clip between two times, from its upward zero crossings (placed
// between samples by linear interpolation, so a few cycles give a precise figure).
inline Pitch Measure(const platform::ClipSamples& c, double from, double to) {
    const auto rate = static_cast<double>(c.sampleRate);
    const auto begin = static_cast<std::size_t>(from * rate);
    const auto end = std::min(c.samples.size(), static_cast<std::size_t>(to * rate));
    double first = -1, last = -1;
    int crossings = 0;
    for (std::size_t i = begin + 1; i < end; ++i) {
        const double a = c.samples[i - 1], b = c.samples[i];
        if (a < 0 && b >= 0) {
            const double t = (static_cast<double>(i) - 1 + a / (a - b)) / rate;
            if (first < 0) first = t;
            last = t;
            ++crossings;
        }
    }
    if (crossings < 2) return {};
    return {(crossings - 1) / (last - first), (first + last) / 2};
}

inline double MeasuredHz(const platform::ClipSamples& c, double from, double to) {
    return Measure(c, from, to).hz;
}

inline int Peak(const std::vector<std::int16_t>& s, std::size_t from = 0,
                std::size_t to = SIZE_MAX) {
    int p = 0;
    for (std::size_t i = from; i < std::min(to, s.size()); ++i)
        p = std::max(p, std::abs(int{s[i]}));
    return p;
}

}  // namespace audiotest
