/*
 * Maps filter and vowel names to settings and runs the filters sample by sample. SetCutoff turns a
 * frequency into coefficients for whichever structure the type uses: one biquad, a bank of three,
 * or a one-pole. Process then picks the same structure, so a type must be handled alike in both
 * switches. Changing the cutoff replaces coefficients but keeps the running state, which lets it
 * move during a note.
 */
#include "tools/synth/Filter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace synth {

// Matches the exact, case-sensitive name; out stays untouched when nothing matches.
bool FilterTypeFromName(std::string_view name, FilterType& out) {
  static constexpr struct { std::string_view name; FilterType type; } kNames[] = {
      {"lowpass", FilterType::Lowpass},     {"highpass", FilterType::Highpass},
      {"bandpass", FilterType::Bandpass},   {"notch", FilterType::Notch},
      {"peak", FilterType::Peak},           {"lowshelf", FilterType::Lowshelf},
      {"highshelf", FilterType::Highshelf}, {"lowpass1", FilterType::Lowpass1},
      {"highpass1", FilterType::Highpass1}, {"formant", FilterType::Formant}};
  for (const auto& n : kNames) {
    if (n.name == name) {
      out = n.type;
      return true;
    }
  }
  return false;
}

bool FormantsFromName(std::string_view name, Formants& out) {
  // Raised a little above adult values: the house is full of small voices.
  static const struct { std::string_view name; Formants f; } kVowels[] = {
      {"a", {{950, 1550, 3000}, {7, 9, 11}, {1.0, 0.55, 0.3}}},
      {"e", {{560, 2300, 3250}, {7, 10, 12}, {1.0, 0.5, 0.35}}},
      {"i", {{360, 2800, 3600}, {6, 11, 13}, {1.0, 0.45, 0.35}}},
      {"o", {{580, 980, 2850}, {7, 8, 11}, {1.0, 0.7, 0.2}}},
      {"u", {{420, 850, 2700}, {6, 8, 11}, {1.0, 0.45, 0.15}}},
      {"h", {{650, 1700, 2800}, {3, 4, 5}, {1.0, 0.7, 0.45}}},
  };
  // Each row holds three centre frequencies, three Qs and three gains, matched by index: band 0 of
  // "a" is 950 Hz, Q 7, gain 1.0.
  for (const auto& v : kVowels) {
    if (v.name == name) {
      out = v.f;
      return true;
    }
  }
  return false;
}

void Biquad::Set(FilterType type, double hz, double q, double gain_db, double rate) {
  // The clamp keeps the angle above zero and below pi, where the formulas hold; at a rate of 48000
  // the highest usable frequency is 23520 Hz.
  const double w0 = 2.0 * std::numbers::pi * std::clamp(hz, 5.0, rate * 0.49) / rate;
  const double cw = std::cos(w0), sw = std::sin(w0);
  const double alpha = sw / (2.0 * std::max(q, 0.05));
  // A is the square root of the amplitude gain, hence 40 and not 20. For +6 dB, A is about 1.41
  // and a peak filter reaches A x A, about 2, at its centre. Only the peak and shelf types use it.
  const double A = std::pow(10.0, gain_db / 40.0);
  double b0 = 1, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;
  switch (type) {
    case FilterType::Lowpass:
      b0 = (1 - cw) / 2; b1 = 1 - cw; b2 = (1 - cw) / 2; a0 = 1 + alpha; a1 = -2 * cw; a2 = 1 - alpha;
      break;
    case FilterType::Highpass:
      b0 = (1 + cw) / 2; b1 = -(1 + cw); b2 = (1 + cw) / 2; a0 = 1 + alpha; a1 = -2 * cw; a2 = 1 - alpha;
      break;
    case FilterType::Bandpass:  // constant 0 dB peak gain
    case FilterType::Formant:
      b0 = alpha; b1 = 0; b2 = -alpha; a0 = 1 + alpha; a1 = -2 * cw; a2 = 1 - alpha;
      break;
    case FilterType::Notch:
      b0 = 1; b1 = -2 * cw; b2 = 1; a0 = 1 + alpha; a1 = -2 * cw; a2 = 1 - alpha;
      break;
    case FilterType::Peak:
      b0 = 1 + alpha * A; b1 = -2 * cw; b2 = 1 - alpha * A; a0 = 1 + alpha / A; a1 = -2 * cw; a2 = 1 - alpha / A;
      break;
    case FilterType::Lowshelf: {
      const double s = 2 * std::sqrt(A) * alpha;
      b0 = A * ((A + 1) - (A - 1) * cw + s); b1 = 2 * A * ((A - 1) - (A + 1) * cw);
      b2 = A * ((A + 1) - (A - 1) * cw - s); a0 = (A + 1) + (A - 1) * cw + s;
      a1 = -2 * ((A - 1) + (A + 1) * cw); a2 = (A + 1) + (A - 1) * cw - s;
      break;
    }
    case FilterType::Highshelf: {
      const double s = 2 * std::sqrt(A) * alpha;
      b0 = A * ((A + 1) + (A - 1) * cw + s); b1 = -2 * A * ((A - 1) + (A + 1) * cw);
      b2 = A * ((A + 1) + (A - 1) * cw - s); a0 = (A + 1) - (A - 1) * cw + s;
      a1 = 2 * ((A - 1) - (A + 1) * cw); a2 = (A + 1) - (A - 1) * cw - s;
      break;
    }
    case FilterType::Lowpass1:
    case FilterType::Highpass1:
      break;  // handled by Filter
  }
  // Process assumes a leading feedback coefficient of 1, so the others are divided by a0.
  b0_ = b0 / a0; b1_ = b1 / a0; b2_ = b2 / a0; a1_ = a1 / a0; a2_ = a2 / a0;
}

Filter::Filter(FilterType type, double q, double gain_db, const Formants& formants, double rate)
    : type_(type), q_(q), gain_db_(gain_db), rate_(rate), formants_(formants) {}

void Filter::SetCutoff(double hz) {
  // Skips the costly trigonometry while the cutoff holds still. cutoff_ starts at -1, so the first
  // real frequency is always computed.
  if (hz == cutoff_) return;
  cutoff_ = hz;
  switch (type_) {
    case FilterType::Lowpass1:
    case FilterType::Highpass1:
      // The share of the old state kept per sample: 1000 Hz at 48000 gives about 0.877, so the
      // state moves some 12% towards the input each time.
      one_pole_a_ = std::exp(-2.0 * std::numbers::pi * std::clamp(hz, 1.0, rate_ * 0.49) / rate_);
      break;
    case FilterType::Formant:
      for (size_t i = 0; i < bank_.size(); ++i) {
        // Here hz is a factor: 1.2 moves the 950 Hz band to 1140 Hz. Band gains are applied in
        // Process.
        bank_[i].Set(FilterType::Bandpass, formants_.hz[i] * hz, formants_.q[i], 0.0, rate_);
      }
      break;
    default:
      biquad_.Set(type_, hz, q_, gain_db_, rate_);
      break;
  }
}

double Filter::Process(double x) {
  switch (type_) {
    case FilterType::Lowpass1:
      one_pole_z_ = x + one_pole_a_ * (one_pole_z_ - x);
      return one_pole_z_;
    case FilterType::Highpass1:
      one_pole_z_ = x + one_pole_a_ * (one_pole_z_ - x);
      // The high-pass is whatever the low-pass removes, so the two outputs add up to the input.
      return x - one_pole_z_;
    case FilterType::Formant: {
      double y = 0.0;
      for (size_t i = 0; i < bank_.size(); ++i) y += bank_[i].Process(x) * formants_.gain[i];
      return y;
    }
    default:
      return biquad_.Process(x);
  }
}

}  // namespace synth
