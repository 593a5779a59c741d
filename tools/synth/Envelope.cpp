#include "tools/synth/Envelope.h"

#include <algorithm>
#include <cmath>

namespace synth {

namespace {

// Exponential fall from 1 at x = 0 to exactly 0 at x = 1 (about -43 dB at the point where a plain exponential
// would be cut off, so the tail is a natural curve and not a click).
double Fall(double x) {
  if (x <= 0.0) return 1.0;
  if (x >= 1.0) return 0.0;
  constexpr double k = 5.0;
  static const double floor = std::exp(-k);
  return (std::exp(-k * x) - floor) / (1.0 - floor);
}

}  // namespace

double Envelope::HeldLevel(double t) const {
  if (t < attack) return attack > 0.0 ? t / attack : 1.0;
  const double td = t - attack;
  if (decay <= 0.0) return sustain;
  return sustain + (1.0 - sustain) * Fall(td / decay);
}

double Envelope::Level(double t, double gate) const {
  if (t < 0.0) return 0.0;
  if (t < gate) return HeldLevel(t);
  const double from = HeldLevel(gate);
  if (release <= 0.0) return 0.0;
  return from * Fall((t - gate) / release);
}

double Envelope::Length(double gate) const {
  if (sustain <= 0.0) return std::min(gate + release, attack + decay);
  return gate + release;
}

}  // namespace synth
