/*
 * Expands one seed into four state words and draws integers and floats from them. Both Range forms
 * advance the same state through Next, so a run repeats only if its draws come in the same order.
 */
#include "platform/core/Random.h"

namespace platform {

namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
// k must be from 1 to 31; a shift by 32 would be undefined.
std::uint32_t Rotl(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}
}  // namespace

void Random::Seed(std::uint64_t seed) {
    std::uint64_t x = seed;
    std::uint64_t a = SplitMix(x), b = SplitMix(x);
    s_[0] = static_cast<std::uint32_t>(a);
    s_[1] = static_cast<std::uint32_t>(a >> 32);
    s_[2] = static_cast<std::uint32_t>(b);
    s_[3] = static_cast<std::uint32_t>(b >> 32);
}

std::uint32_t Random::Next() {
    const std::uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    const std::uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

int Random::Range(int min, int max) {
    // Returns before Next, so an empty range uses up no draw.
    if (max <= min) return min;
    // Widened first, since max - min can overflow an int.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Lemire's multiply-shift: unbiased enough for spans this small, and branch-free.
    const std::uint64_t r = (static_cast<std::uint64_t>(Next()) * span) >> 32;
    // With span 10, a draw of 2^31 gives r = 5.
    return static_cast<int>(min + static_cast<std::int64_t>(r));
}

float Random::Range(float min, float max) {
    // 24 random bits over [0, 2^24] inclusive, so both ends can come out.
    const float u = static_cast<float>(Next() % 16777217u) / 16777216.0f;
    return min + (max - min) * u;
}

}  // namespace platform
