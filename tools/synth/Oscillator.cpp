#include "tools/synth/Oscillator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace synth {

namespace {

// Correction for a unit upward step at fractional distance t (in cycles) from the current phase.
double PolyBlep(double t, double dt) {
  if (dt <= 0.0) return 0.0;
  if (t < dt) {
    const double x = t / dt;
    return x + x - x * x - 1.0;
  }
  if (t > 1.0 - dt) {
    const double x = (t - 1.0) / dt;
    return x * x + x + x + 1.0;
  }
  return 0.0;
}

// Correction for a kink (slope change of one unit per sample) x samples away: the integral of the BLEP.
double PolyBlamp(double x) {
  const double a = std::fabs(x);
  if (a >= 1.0) return 0.0;
  const double y = 1.0 - a;
  return y * y * y / 6.0;
}

double Wrap(double p) { return p - std::floor(p); }

constexpr int kSineSize = 4096;

struct SineTable {
  double values[kSineSize + 1];
  SineTable() {
    for (int i = 0; i <= kSineSize; ++i) values[i] = std::sin(2.0 * std::numbers::pi * i / kSineSize);
  }
};

const SineTable& Table() {
  static const SineTable table;
  return table;
}

}  // namespace

double SineCycles(double x) {
  const double p = Wrap(x) * kSineSize;
  const int i = std::min(static_cast<int>(p), kSineSize - 1);  // Wrap may round up to exactly 1
  const double f = p - i;
  const double* v = Table().values;
  return v[i] + (v[i + 1] - v[i]) * f;
}

bool WaveFromName(std::string_view name, Wave& out) {
  static constexpr struct { std::string_view name; Wave wave; } kNames[] = {
      {"sine", Wave::Sine},   {"triangle", Wave::Triangle}, {"saw", Wave::Saw},
      {"square", Wave::Square}, {"pulse", Wave::Pulse},     {"noise", Wave::Noise},
      {"pink", Wave::Pink},   {"brown", Wave::Brown},       {"crackle", Wave::Crackle}};
  for (const auto& n : kNames) {
    if (n.name == name) {
      out = n.wave;
      return true;
    }
  }
  return false;
}

bool IsNoise(Wave wave) {
  return wave == Wave::Noise || wave == Wave::Pink || wave == Wave::Brown || wave == Wave::Crackle;
}

Oscillator::Oscillator(Wave wave, double phase, double width, double density, uint64_t seed)
    : wave_(wave), phase_(Wrap(phase)), width_(width), density_(density), rng_(seed) {}

double Oscillator::Next(double dt, double pm) {
  double out = 0.0;
  const double p = Wrap(phase_ + pm);
  dt = std::fabs(dt);
  switch (wave_) {
    case Wave::Sine:
      out = SineCycles(p);
      break;
    case Wave::Saw:
      out = 2.0 * p - 1.0 - PolyBlep(p, dt);
      break;
    case Wave::Square:
    case Wave::Pulse: {
      const double w = wave_ == Wave::Square ? 0.5 : width_;
      out = p < w ? 1.0 : -1.0;
      out += PolyBlep(p, dt);
      out -= PolyBlep(Wrap(p - w + 1.0), dt);
      // A pulse's mean is 2w-1; remove it so narrow pulses do not push the mix off centre.
      out -= 2.0 * w - 1.0;
      break;
    }
    case Wave::Triangle: {
      // Peak at p = 0 (slope falls by 8 per cycle), trough at p = 0.5 (slope rises by 8 per cycle).
      out = 4.0 * std::fabs(p - 0.5) - 1.0;
      if (dt > 0.0) {
        const double to_peak = (p < 0.5 ? p : p - 1.0) / dt;
        const double to_trough = (p - 0.5) / dt;
        out += 8.0 * dt * (PolyBlamp(to_trough) - PolyBlamp(to_peak));
      }
      break;
    }
    case Wave::Noise:
      out = rng_.Bipolar();
      break;
    case Wave::Pink: {
      // Paul Kellet's economy filter: flat enough to -3 dB per octave over the audible band.
      const double white = rng_.Bipolar();
      pink_[0] = 0.99886 * pink_[0] + white * 0.0555179;
      pink_[1] = 0.99332 * pink_[1] + white * 0.0750759;
      pink_[2] = 0.96900 * pink_[2] + white * 0.1538520;
      pink_[3] = 0.86650 * pink_[3] + white * 0.3104856;
      pink_[4] = 0.55000 * pink_[4] + white * 0.5329522;
      pink_[5] = -0.7616 * pink_[5] - white * 0.0168980;
      out = (pink_[0] + pink_[1] + pink_[2] + pink_[3] + pink_[4] + pink_[5] + pink_[6] + white * 0.5362) * 0.2;
      pink_[6] = white * 0.115926;
      break;
    }
    case Wave::Brown:
      brown_ = (brown_ + 0.02 * rng_.Bipolar()) * 0.998;
      out = brown_ * 3.5;
      break;
    case Wave::Crackle:
      // Sparse impulses of random size: dust, grit, cracks.
      out = rng_.Unit() < density_ ? rng_.Bipolar() : 0.0;
      break;
  }
  phase_ = Wrap(phase_ + dt);
  return out;
}

}  // namespace synth
