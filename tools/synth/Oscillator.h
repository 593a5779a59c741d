#pragma once
/// Tone and noise sources. The stepped waves (saw, square, pulse) and the triangle's corners are smoothed with
/// polynomial band-limited steps and ramps, so high notes and upward sweeps do not fold back as inharmonic
/// whistles at this low sample rate.
#include <cstdint>
#include <string_view>

#include "tools/synth/Random.h"

namespace synth {

enum class Wave { Sine, Triangle, Saw, Square, Pulse, Noise, Pink, Brown, Crackle };

/// sin(2 pi x) for x in cycles, from a table with linear interpolation (error below -120 dB): the
/// synthesiser spends most of its time on sines.
double SineCycles(double x);

/// Parses a wave name ("sine", "triangle", "saw", "square", "pulse", "noise", "pink", "brown", "crackle").
bool WaveFromName(std::string_view name, Wave& out);
bool IsNoise(Wave wave);

class Oscillator {
 public:
  /// phase is the start position in cycles (0..1); width is the pulse's duty cycle; density is the chance
  /// of a crackle impulse per sample (impulses per second divided by the sample rate).
  Oscillator(Wave wave, double phase, double width, double density, uint64_t seed);

  /// Next sample for a frequency of dt cycles per sample, with the phase shifted by pm cycles (FM).
  double Next(double dt, double pm = 0.0);

 private:
  Wave wave_;
  double phase_;
  double width_;
  double density_;
  Rng rng_;
  double pink_[7] = {};
  double brown_ = 0.0;
};

}  // namespace synth
