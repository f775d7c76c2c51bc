#pragma once
// Times two frames against each other on a shared machine: each iteration runs one frame of
// each, back to back, so both see the same load, and which goes first alternates, so neither
// always finds the caches as the other left them. The counters give their mean times and the
// ratio of the second to the first.
#include <benchmark/benchmark.h>

#include <chrono>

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
    bool baseFirst = true;
    for (auto _ : state) {
        if (baseFirst) {
            time(base, baseTime);
            time(measured, measuredTime);
        } else {
            time(measured, measuredTime);
            time(base, baseTime);
        }
        baseFirst = !baseFirst;
    }
    const double n = double(state.iterations());
    auto us = [&](Clock::duration d) {
        return std::chrono::duration<double, std::micro>(d).count() / n;
    };
    state.counters[baseName] = us(baseTime);
    state.counters[measuredName] = us(measuredTime);
    state.counters["ratio"] = us(measuredTime) / us(baseTime);
}
