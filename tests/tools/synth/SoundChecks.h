#pragma once
// Measurements shared by the synthesiser's tests: levels, seams and single-frequency amplitudes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "tools/synth/RecipeReader.h"
#include "tools/synth/Renderer.h"

namespace synth_test {

inline synth::Clip RenderText(const std::string& text, const std::string& name = "inline.json") {
  return synth::Render(synth::ParseRecipe(text, name));
}

inline int PeakSample(const std::vector<int16_t>& s) {
  int peak = 0;
  for (const int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
  return peak;
}

/// Peak, loudness and the number of samples at the rails, in one pass (the clips are long and the tests
/// run unoptimised).
struct Levels {
  int peak = 0;
  double rms_db = -240.0;
  size_t at_rails = 0;
};

inline Levels MeasureLevels(const std::vector<int16_t>& s) {
  Levels l;
  double e = 0.0;
  const int16_t* p = s.data();
  for (size_t i = 0, n = s.size(); i < n; ++i) {
    const int v = p[i] < 0 ? -p[i] : p[i];
    if (v > l.peak) l.peak = v;
    if (v >= 32767) ++l.at_rails;
    e += static_cast<double>(v) * v;
  }
  if (!s.empty() && e > 0.0) l.rms_db = 20.0 * std::log10(std::sqrt(e / s.size()) / 32768.0);
  return l;
}

inline double RmsDb(const std::vector<int16_t>& s, size_t from = 0, size_t to = SIZE_MAX) {
  to = std::min(to, s.size());
  double e = 0.0;
  for (size_t i = from; i < to; ++i) e += static_cast<double>(s[i]) * s[i];
  const double rms = std::sqrt(e / std::max<size_t>(1, to - from)) / 32768.0;
  return 20.0 * std::log10(std::max(rms, 1e-12));
}

/// The step across a loop's seam, and the 99th percentile of the steps between neighbouring samples
/// everywhere else: a click shows as a seam step far above what the clip does on its own.
struct Seam {
  int step = 0;
  int typical = 0;
};

inline Seam MeasureSeam(const std::vector<int16_t>& s) {
  Seam seam;
  if (s.size() < 2) return seam;
  std::vector<size_t> histogram(65536, 0);
  const int16_t* p = s.data();
  for (size_t i = 1; i < s.size(); ++i) ++histogram[static_cast<size_t>(std::abs(p[i] - p[i - 1]))];
  size_t below = 0;
  const size_t wanted = (s.size() - 1) * 99 / 100;
  for (size_t step = 0; step < histogram.size(); ++step) {
    below += histogram[step];
    if (below > wanted) {
      seam.typical = static_cast<int>(step);
      break;
    }
  }
  seam.step = std::abs(s.front() - s.back());
  return seam;
}

/// Amplitude of the component at hz (Hann-windowed Goertzel), relative units.
inline double Amplitude(const std::vector<int16_t>& s, size_t from, size_t n, double hz, int rate) {
  const double k = 2.0 * std::cos(2.0 * std::numbers::pi * hz / rate);
  double s1 = 0.0, s2 = 0.0;
  for (size_t i = 0; i < n; ++i) {
    const double w = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / (n - 1));
    const double v = s[from + i] * w + k * s1 - s2;
    s2 = s1;
    s1 = v;
  }
  return std::sqrt(std::max(0.0, s1 * s1 + s2 * s2 - k * s1 * s2));
}

inline double Correlation(const std::vector<int16_t>& a, size_t a_from, const std::vector<int16_t>& b, size_t b_from,
                          size_t n) {
  double ab = 0, aa = 0, bb = 0;
  for (size_t i = 0; i < n; ++i) {
    const double x = a[a_from + i], y = b[b_from + i];
    ab += x * y;
    aa += x * x;
    bb += y * y;
  }
  return ab / std::sqrt(aa * bb);
}

}  // namespace synth_test
