/*
 * Evaluates breakpoint curves and reads them from JSON. ReadCurve establishes the time order that
 * both evaluators rely on; Curve::Eval searches afresh on each call, while CurveCursor::Eval
 * remembers its segment and so needs times that never decrease.
 */
#include "tools/synth/Curve.h"

#include <algorithm>
#include <cmath>

#include "tools/synth/JsonNode.h"

namespace synth {

namespace {

double Blend(const std::pair<double, double>& a, const std::pair<double, double>& b, double t, bool geometric) {
  const double span = b.first - a.first;
  // Two points at the same time have no span; taking x as 1 selects the later value and avoids
  // dividing by zero.
  const double x = span > 0.0 ? (t - a.first) / span : 1.0;
  // Equal time steps give equal ratios: halfway from 100 to 400 is 200, not 250.
  if (geometric) return a.second * std::pow(b.second / a.second, x);
  return a.second + (b.second - a.second) * x;
}

}  // namespace

double Curve::Eval(double t) const {
  if (points.empty()) return 0.0;
  if (t <= points.front().first) return points.front().second;
  if (t >= points.back().first) return points.back().second;
  // Finds the first point later than t. The two checks above guarantee a neighbour on either side,
  // and at a repeated time the last point wins, making a step.
  const auto it = std::upper_bound(points.begin(), points.end(), t,
                                   [](double v, const std::pair<double, double>& p) { return v < p.first; });
  return Blend(*(it - 1), *it, t, geometric);
}

double CurveCursor::Eval(double t) {
  const auto& p = curve_->points;
  if (p.size() <= 1) return p.empty() ? 0.0 : p.front().second;
  if (t <= p.front().first) return p.front().second;
  while (index_ + 1 < p.size() && t >= p[index_ + 1].first) ++index_;
  if (index_ + 1 >= p.size()) return p.back().second;
  return Blend(p[index_], p[index_ + 1], t, curve_->geometric);
}

Curve ReadCurve(const JsonNode& node, double lo, double hi, bool geometric) {
  Curve c;
  c.geometric = geometric;
  // Blend divides by a value in geometric mode, so zero must be out of range.
  if (geometric && lo <= 0.0) lo = 1e-9;
  if (node.IsNumber()) {
    c.points.emplace_back(0.0, node.Number(lo, hi));
    return c;
  }
  if (!node.IsArray() || node.Size() == 0) {
    node.Fail("expected a number or an array of [time, value] points");
  }
  for (size_t i = 0; i < node.Size(); ++i) {
    const JsonNode point = node.At(i);
    if (!point.IsArray() || point.Size() != 2) point.Fail("expected a [time, value] pair");
    const double t = point.At(0).Number(-1e6, 1e6);
    const double v = point.At(1).Number(lo, hi);
    if (!c.points.empty() && t < c.points.back().first) {
      point.At(0).Fail("point times must not go backwards");
    }
    c.points.emplace_back(t, v);
  }
  return c;
}

}  // namespace synth
