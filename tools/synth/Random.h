#pragma once
/// Deterministic random numbers for the synthesiser: every noise source and every jitter is seeded from the
/// recipe, so the same recipe always renders the same bytes on every machine.
#include <cstdint>

namespace synth {

/// SplitMix64: tiny, fast, and identical everywhere (no std:: distribution whose output may differ by library).
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}

  uint64_t NextU64() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  /// Uniform in [0, 1).
  double Unit() { return static_cast<double>(NextU64() >> 11) * (1.0 / 9007199254740992.0); }
  /// Uniform in [-1, 1).
  double Bipolar() { return Unit() * 2.0 - 1.0; }
  /// Uniform in [lo, hi).
  double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }

 private:
  uint64_t state_;
};

/// Mixes several numbers into one seed, so every note of every layer gets its own stream.
inline uint64_t MixSeed(uint64_t a, uint64_t b) {
  Rng r(a * 0x100000001B3ull ^ (b + 0x9E3779B97F4A7C15ull + (a << 6) + (a >> 2)));
  return r.NextU64();
}

}  // namespace synth
