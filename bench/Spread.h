#pragma once
// Every repetition's worst and best, beside the mean and median of the aggregates: a worst case
// is the worst over all repetitions (`_max`), and max - min is the spread.
//   benchmark::RegisterBenchmark(...)->Apply(WithSpread);
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

inline void WithSpread(benchmark::internal::Benchmark* b) {
    b->ComputeStatistics("max", [](const std::vector<double>& v) {
        return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end());
    });
    b->ComputeStatistics("min", [](const std::vector<double>& v) {
        return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end());
    });
}
