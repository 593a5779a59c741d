#pragma once
/// A feedback echo whose repeats darken, for distance and for the music box's ghost of itself.
#include <cstddef>
#include <vector>

namespace synth {

struct DelaySettings {
  double seconds = 0.3;   ///< time between repeats
  double feedback = 0.35; ///< level of each repeat relative to the one before, below 1
  double damp = 0.3;      ///< how much each repeat darkens, 0..1
  double send = 0.0;      ///< send level of voices that do not set their own
};

class Delay {
 public:
  Delay(const DelaySettings& settings, double rate);
  double Process(double x);
  /// Seconds until the repeats have fallen by 60 dB.
  static double TailSeconds(const DelaySettings& settings);

 private:
  std::vector<float> buffer_;
  size_t index_ = 0;
  double feedback_, damp_, store_ = 0.0;
};

}  // namespace synth
