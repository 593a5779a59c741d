#pragma once
/// A small mono room: parallel damped combs into series all-passes (the Schroeder-Moorer layout), with the
/// comb feedback set from the decay time and the input level set so a send of 1 returns about as much energy
/// as it takes, whatever the decay.
#include <cstddef>
#include <vector>

namespace synth {

struct ReverbSettings {
  double seconds = 2.0;    ///< time to fall by 60 dB
  double damp = 0.35;      ///< 0 bright .. 1 very dark tail
  double predelay = 0.015; ///< seconds before the first reflection
  double size = 1.0;       ///< scales the comb lengths (0.5 closet .. 1.5 hall)
  double send = 0.2;       ///< send level of voices that do not set their own
};

class Reverb {
 public:
  Reverb(const ReverbSettings& settings, double rate);
  double Process(double x);

 private:
  struct Comb {
    std::vector<float> buffer;
    size_t index = 0;
    double feedback = 0.0;
    double store = 0.0;
  };
  struct Allpass {
    std::vector<float> buffer;
    size_t index = 0;
  };
  std::vector<Comb> combs_;
  std::vector<Allpass> allpasses_;
  std::vector<float> predelay_;
  size_t predelay_index_ = 0;
  double damp_;
  double input_gain_ = 1.0;
};

}  // namespace synth
