#pragma once
// Times two frames against each other on a shared machine: each iteration runs one frame of
// each, back to back, so both see the same load, and the counters give their mean times and
// the ratio of the second to the first.
#include <benchmark/benchmark.h>

#include <chrono>

template <class Base, class Measured>
void TimeAlternating(benchmark::State& state, Base& base, Measured& measured) {
    using Clock = std::chrono::steady_clock;
    Clock::duration baseTime{}, measuredTime{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        base.Frame();
        const auto t1 = Clock::now();
        measured.Frame();
        const auto t2 = Clock::now();
        baseTime += t1 - t0;
        measuredTime += t2 - t1;
    }
    const double n = double(state.iterations());
    auto us = [&](Clock::duration d) {
        return std::chrono::duration<double, std::micro>(d).count() / n;
    };
    state.counters["bare_us"] = us(baseTime);
    state.counters["engine_us"] = us(measuredTime);
    state.counters["ratio"] = us(measuredTime) / us(baseTime);
}
