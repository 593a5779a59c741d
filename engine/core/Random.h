#pragma once
/// The one seedable random generator of the game. Same seed, same draws, on every platform.
#include <cstdint>

namespace engine {

class Random {
 public:
  static void Seed(uint64_t seed);
  /// An integer in [min, max): the upper bound is excluded. Returns min when max <= min.
  static int Range(int min, int max);
  /// A float in [min, max]: both ends included.
  static float Range(float min, float max);
  /// A float in [0, 1].
  static float Value();
};

}  // namespace engine
