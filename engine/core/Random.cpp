#include "engine/core/Random.h"

namespace engine {
namespace {

// xoshiro256** seeded through splitmix64: small, fast and identical everywhere (the standard library's
// distributions are not specified bit for bit, so they are not used).
struct Generator {
  uint64_t s[4];
  explicit Generator(uint64_t seed) { SeedWith(seed); }
  void SeedWith(uint64_t seed) {
    for (auto& v : s) {
      seed += 0x9E3779B97F4A7C15ull;
      uint64_t z = seed;
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
      v = z ^ (z >> 31);
    }
  }
  static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  uint64_t Next() {
    const uint64_t result = Rotl(s[1] * 5, 7) * 9;
    const uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
  }
};

Generator& Gen() {
  static Generator g(0x5EED);
  return g;
}

}  // namespace

void Random::Seed(uint64_t seed) { Gen().SeedWith(seed); }

int Random::Range(int min, int max) {
  if (max <= min) return min;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  // Rejection sampling keeps every value equally likely.
  const uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
  uint64_t v;
  do {
    v = Gen().Next();
  } while (v >= limit);
  return static_cast<int>(min + static_cast<int64_t>(v % span));
}

float Random::Value() {
  // 24 random bits over 2^24 - 1 so that 1.0 itself can come out.
  const uint32_t bits = static_cast<uint32_t>(Gen().Next() >> 40);
  return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

}  // namespace engine
