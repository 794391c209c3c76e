// The game's one seedable random generator. Our own distributions (not std::*_distribution)
// so that a seed gives the same run on every standard library.
#pragma once

#include <cstdint>

namespace eng {

class Random {
  public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);
    uint64_t Seed() const { return seed_; }

    /// Next raw 64-bit value (xoshiro256**).
    uint64_t Next();
    /// Integer in [min, maxExclusive); returns min when the range is empty.
    int Range(int min, int maxExclusive);
    /// Integer in [min, max].
    int RangeInclusive(int min, int max) { return Range(min, max + 1); }
    /// Float in [min, max], both ends reachable.
    float Range(float min, float max);
    /// Float in [0, 1].
    float Value() { return Range(0.0f, 1.0f); }

  private:
    uint64_t s_[4];
    uint64_t seed_ = 1;
};

}  // namespace eng
