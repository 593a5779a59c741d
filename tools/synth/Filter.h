#pragma once
/// Per-voice and master filters: RBJ biquads (low-pass, high-pass, band-pass, notch, peak, shelves), gentle
/// one-pole low- and high-pass, and a formant bank of parallel band-passes that turns noise into breath and
/// small voices.
#include <array>
#include <string_view>
#include <vector>

namespace synth {

enum class FilterType { Lowpass, Highpass, Bandpass, Notch, Peak, Lowshelf, Highshelf, Lowpass1, Highpass1, Formant };

bool FilterTypeFromName(std::string_view name, FilterType& out);

/// Formant centre frequencies (Hz), bandwidth factors (Q) and gains of a vowel.
struct Formants {
  std::array<double, 3> hz{};
  std::array<double, 3> q{};
  std::array<double, 3> gain{};
};

/// Child-like vowels: "a", "e", "i", "o", "u" and "h" (an open breath).
bool FormantsFromName(std::string_view name, Formants& out);

class Biquad {
 public:
  void Set(FilterType type, double hz, double q, double gain_db, double rate);
  double Process(double x) {
    const double y = b0_ * x + z1_;
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return y;
  }

 private:
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double z1_ = 0, z2_ = 0;
};

/// One filter of a chain with its running state; the cutoff may change between samples.
class Filter {
 public:
  /// For a formant filter hz is a multiplier of the vowel's frequencies (1 = as listed).
  Filter(FilterType type, double q, double gain_db, const Formants& formants, double rate);
  void SetCutoff(double hz);
  double Process(double x);

 private:
  FilterType type_;
  double q_, gain_db_, rate_;
  Formants formants_;
  double cutoff_ = -1.0;
  Biquad biquad_;
  std::array<Biquad, 3> bank_;
  double one_pole_a_ = 0.0, one_pole_z_ = 0.0;
};

}  // namespace synth
