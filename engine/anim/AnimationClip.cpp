/*
 * Reads a clip's tracks at a given time: KeyBefore finds the key in force by binary search, so key
 * times must be in ascending order, and the samplers hold or blend from it.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

namespace engine {
namespace {

// The index of the last key at or before t, or -1 before the first key.
int KeyBefore(const std::vector<float>& times, float t) {
  const auto it = std::upper_bound(times.begin(), times.end(), t);
  // With keys at 0, 0.5 and 1, t = 0.5 gives 2 - 1 = 1, so a key counts from its exact time.
  return static_cast<int>(it - times.begin()) - 1;
}

}  // namespace

const Sprite* SpriteTrack::At(float t) const {
  if (frames.empty()) return nullptr;
  const int i = KeyBefore(starts, t);
  return frames[static_cast<size_t>(std::clamp(i, 0, static_cast<int>(frames.size()) - 1))];
}

float CurveTrack::Sample(float t) const {
  if (times.empty()) return 0;
  const int i = KeyBefore(times, t);
  if (i < 0) return values.front();
  const auto k = static_cast<size_t>(i);
  if (k + 1 >= times.size() || IsStepped(property)) return values[k];
  // The checks above leave a next key, and strictly increasing times keep the divisor above zero.
  // Keys 10 at 1 s and 20 at 3 s give u = 0.25 and 12.5 at 1.5 s.
  const float u = (t - times[k]) / (times[k + 1] - times[k]);
  return values[k] + (values[k + 1] - values[k]) * u;
}

Color CurveTrack::SampleColor(float t) const {
  if (times.empty() || values.size() < 4 * times.size()) return Color::White();
  auto at = [this](size_t k) { return Color(values[4 * k], values[4 * k + 1], values[4 * k + 2], values[4 * k + 3]); };
  const int i = KeyBefore(times, t);
  if (i < 0) return at(0);
  const auto k = static_cast<size_t>(i);
  if (k + 1 >= times.size()) return at(k);
  const float u = (t - times[k]) / (times[k + 1] - times[k]);
  const Color a = at(k), b = at(k + 1);
  return {a.r + (b.r - a.r) * u, a.g + (b.g - a.g) * u, a.b + (b.b - a.b) * u, a.a + (b.a - a.a) * u};
}

}  // namespace engine
