#pragma once
// Random numbers uniform in [0, 1) from a seed, the same on every machine: SplitMix64,
// taking the top 53 bits of each output as the fraction of a double.
#include <cstdint>

namespace zensora {

class UniformRandom {
  public:
    explicit UniformRandom(std::uint64_t seed = 0) : state_(seed) {}

    void Seed(std::uint64_t seed) { state_ = seed; }

    // The next number r with 0 <= r < 1.
    double Next() {
        state_ += 0x9E3779B97F4A7C15u;
        std::uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        z ^= z >> 31;
        return static_cast<double>(z >> 11) * 0x1.0p-53;
    }

  private:
    std::uint64_t state_;
};

}  // namespace zensora
