#pragma once
// Times two frames against each other on a shared machine: each iteration runs one frame of
// each, back to back, so both see the same load, and which goes first alternates, so neither
// always finds the caches as the other left them. The counters give their mean times and the
// ratio of the second to the first, over all iterations (`ratio`) and the median of each
// iteration's own (`ratio_median`).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

template <class Base, class Measured>
void TimeAlternating(benchmark::State& state, Base& base, Measured& measured,
                     const char* baseName = "bare_us", const char* measuredName = "engine_us") {
    using Clock = std::chrono::steady_clock;
    Clock::duration baseTime{}, measuredTime{};
    auto time = [](auto& scene, Clock::duration& total) {
        const auto t0 = Clock::now();
        scene.Frame();
        total += Clock::now() - t0;
    };
    // Each iteration's own ratio too: its median is what a frame typically costs over the
    // other, whatever a few iterations that another program interrupted add to the means.
    std::vector<double> ratios;
    ratios.reserve(1 << 16);
    bool baseFirst = true;
    for (auto _ : state) {
        const Clock::duration b0 = baseTime, m0 = measuredTime;
        if (baseFirst) {
            time(base, baseTime);
            time(measured, measuredTime);
        } else {
            time(measured, measuredTime);
            time(base, baseTime);
        }
        baseFirst = !baseFirst;
        ratios.push_back(std::chrono::duration<double>(measuredTime - m0).count() /
                         std::chrono::duration<double>(baseTime - b0).count());
    }
    const double n = double(state.iterations());
    auto us = [&](Clock::duration d) {
        return std::chrono::duration<double, std::micro>(d).count() / n;
    };
    state.counters[baseName] = us(baseTime);
    state.counters[measuredName] = us(measuredTime);
    state.counters["ratio"] = us(measuredTime) / us(baseTime);
    if (!ratios.empty()) {
        auto mid = ratios.begin() + std::ptrdiff_t(ratios.size() / 2);
        std::nth_element(ratios.begin(), mid, ratios.end());
        state.counters["ratio_median"] = *mid;
    }
}
