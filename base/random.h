#pragma once
// The game's random numbers: uniform in [0, 1), from a fully specified generator
// (SplitMix64), so that one seed gives the same numbers on every build.
#include <cstdint>

namespace zensora {

class Random {
  public:
    explicit Random(std::uint64_t seed = 0) : state_(seed) {}

    void Seed(std::uint64_t seed) { state_ = seed; }

    // 53 random bits scaled into [0, 1): never 1.0.
    double Next() { return static_cast<double>(NextBits() >> 11) * 0x1.0p-53; }

  private:
    std::uint64_t NextBits() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    std::uint64_t state_;
};

}  // namespace zensora
