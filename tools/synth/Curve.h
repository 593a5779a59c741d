#pragma once
/// A value that changes over a note's lifetime: a constant, or breakpoints [time, value] joined by straight
/// lines (or, for frequencies, by exponential glides) and held flat before the first and after the last.
#include <cstddef>
#include <utility>
#include <vector>

namespace synth {

class JsonNode;

struct Curve {
  std::vector<std::pair<double, double>> points;  ///< (seconds or beats, value), times non-decreasing
  bool geometric = false;                         ///< interpolate in the log domain (frequencies)

  static Curve Constant(double v) { return Curve{{{0.0, v}}, false}; }
  bool IsConstant() const { return points.size() <= 1; }
  double First() const { return points.empty() ? 0.0 : points.front().second; }
  /// Value at time t; O(log n), use CurveCursor in per-sample loops.
  double Eval(double t) const;
};

/// Evaluates a curve at increasing times in amortised constant time.
class CurveCursor {
 public:
  explicit CurveCursor(const Curve& curve) : curve_(&curve) {}
  double Eval(double t);

 private:
  const Curve* curve_;
  size_t index_ = 0;
};

/// Reads a number or an array of [time, value] pairs; values must lie in [lo, hi]. Geometric curves need
/// values above zero.
Curve ReadCurve(const JsonNode& node, double lo, double hi, bool geometric);

}  // namespace synth
