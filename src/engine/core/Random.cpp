/*
 * Expands one seed into four state words and derives integer and float draws from them.
 */
#include "engine/core/Random.h"

namespace eng {
namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
}  // namespace

void Random::Seed(uint64_t seed) {
    seed_ = seed;
    uint64_t x = seed;
    // SplitMix advances x on each call, so the four words differ in origin and cannot all be zero,
    // a state Next() could never leave.
    for (auto& s : s_) s = SplitMix(x);
}

uint64_t Random::Next() {
    uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // 64-bit arithmetic, since the span of two ints can overflow int. With span 10, limit drops
    // the top six raw values, leaving a whole number of tens.
    uint64_t span = uint64_t(int64_t(maxExclusive) - int64_t(min));
    // Rejection keeps the draw uniform for any span.
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t v;
    do v = Next();
    while (v >= limit);
    return int(int64_t(min) + int64_t(v % span));
}

float Random::Range(float min, float max) {
    // 24 random bits over [0, 2^24] inclusive so both ends can come up.
    uint64_t v = Next() >> 40;                // 0 .. 2^24-1
    double t = double(v) / double(0xFFFFFF);  // 0 .. 1 inclusive
    return float(double(min) + (double(max) - double(min)) * t);
}

}  // namespace eng
