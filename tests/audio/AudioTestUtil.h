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

namespace audiotest {

// The share of a clip's energy above `hz` (both channels): Hann-windowed blocks of 4096 frames
// through a radix-2 FFT, power summed per band.
inline double EnergyShareAbove(const platform::ClipSamples& c, double hz) {
    constexpr std::size_t kN = 4096;
    const std::size_t first = static_cast<std::size_t>(std::ceil(hz * kN / c.sampleRate));
    std::vector<double> re(kN), im(kN), window(kN), cosine(kN / 2), sine(kN / 2);
    for (std::size_t i = 0; i < kN; ++i)
        window[i] = 0.5 - 0.5 * std::cos(2 * M_PI * static_cast<double>(i) / kN);
    for (std::size_t k = 0; k < kN / 2; ++k) {
        cosine[k] = std::cos(-2 * M_PI * static_cast<double>(k) / kN);
        sine[k] = std::sin(-2 * M_PI * static_cast<double>(k) / kN);
    }
    double high = 0, all = 0;
    const std::size_t frames = c.frames();
    for (int ch = 0; ch < c.channels; ++ch) {
        for (std::size_t at = 0; at + kN <= frames; at += kN) {
            for (std::size_t i = 0; i < kN; ++i) {
                re[i] = c.samples[(at + i) * c.channels + ch] * window[i];
                im[i] = 0;
            }
            // In place: bit-reversed order, then butterflies.
            for (std::size_t i = 1, j = 0; i < kN; ++i) {
                std::size_t bit = kN >> 1;
                for (; j & bit; bit >>= 1) j ^= bit;
                j ^= bit;
                if (i < j) std::swap(re[i], re[j]), std::swap(im[i], im[j]);
            }
            for (std::size_t len = 2; len <= kN; len <<= 1) {
                const std::size_t stride = kN / len;
                for (std::size_t i = 0; i < kN; i += len)
                    for (std::size_t k = 0; k < len / 2; ++k) {
                        const double wr = cosine[k * stride], wi = sine[k * stride];
                        const std::size_t u = i + k, v = i + k + len / 2;
                        const double xr = re[v] * wr - im[v] * wi, xi = re[v] * wi + im[v] * wr;
                        re[v] = re[u] - xr, im[v] = im[u] - xi;
                        re[u] += xr, im[u] += xi;
                    }
            }
            for (std::size_t b = 1; b <= kN / 2; ++b) {
                const double p = re[b] * re[b] + im[b] * im[b];
                all += p;
                if (b >= first) high += p;
            }
        }
    }
    return all > 0 ? high / all : 0;
}

// Samples at the 16-bit extremes: clipped.
inline std::size_t Clipped(const std::vector<std::int16_t>& s) {
    std::size_t n = 0;
    for (const std::int16_t x : s) n += x >= 32767 || x <= -32767;
    return n;
}

}  // namespace audiotest
