#pragma once
#include <cstdint>

namespace platform {

// The game's random source. Seedable so that a run (a test, a script, a recorded session) is
// reproducible; the generator is our own (splitmix64 + xoshiro128**) so results do not depend
// on the standard library's distributions.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) { Seed(seed); }
    void Seed(std::uint64_t seed);

    // Integer from min inclusive to max exclusive; min when the bounds are equal (or max < min).
    int Range(int min, int max);
    // Float from min to max, both inclusive.
    float Range(float min, float max);

private:
    std::uint32_t Next();
    std::uint32_t s_[4]{};
};

}  // namespace platform
