#pragma once
// The benchmarks' settings from environment variables (LD_BENCH_SECONDS and the like). Header
// only and SDL-free, so the bare programs in bench/extra/ read theirs the same way.
#include <cstdlib>
#include <cstring>

namespace benchenv {

// The variable as std::atoi reads it (an empty or malformed value gives 0, a number followed
// by other characters its number); `unset` when the variable is not set.
inline int Int(const char* name, int unset = 0) {
    const char* v = std::getenv(name);
    return v ? std::atoi(v) : unset;
}

// Whether the variable is set to exactly `value`.
inline bool Is(const char* name, const char* value) {
    const char* v = std::getenv(name);
    return v && std::strcmp(v, value) == 0;
}

}  // namespace benchenv
