#pragma once
/// One motion of an animation controller: sprite-frame tracks and keyframed tracks over a length of time.
/// Tracks name their target by a path below the animated object ("" is the object itself, "Door/Solid" a
/// grandchild); the controller turns each distinct target into a binding index that animators resolve once.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Sprite;

/// What a keyframed track drives. Positions, rotation and scale are local to the target's parent; colour
/// is the tint of the target's SpriteRenderer; active shows or hides the target object.
enum class TrackProperty { PositionX, PositionY, Rotation, ScaleX, ScaleY, Scale, Color, ColorA, Active, FlipX };

/// True for properties kept by a SpriteRenderer (the binding needs one) rather than by the object.
constexpr bool NeedsRenderer(TrackProperty p) {
  return p == TrackProperty::Color || p == TrackProperty::ColorA || p == TrackProperty::FlipX;
}
/// True for properties that step from key to key instead of being interpolated.
constexpr bool IsStepped(TrackProperty p) { return p == TrackProperty::Active || p == TrackProperty::FlipX; }

/// A list of sprites shown one after another on the SpriteRenderer of the binding.
struct SpriteTrack {
  int binding = -1;
  std::vector<const Sprite*> frames;  ///< not owned: sprites live for the whole run
  std::vector<float> starts;          ///< start time of each frame in seconds, starts[0] == 0
  float length = 0;                   ///< sum of the frame times

  /// The frame shown at time t (clamped to the track).
  const Sprite* At(float t) const;
};

/// Keys with linear interpolation (stepped for on/off properties); before the first key the first value
/// holds, after the last key the last.
struct CurveTrack {
  int binding = -1;
  TrackProperty property = TrackProperty::PositionX;
  std::vector<float> times;   ///< strictly increasing, seconds
  std::vector<float> values;  ///< one per key, or four (r, g, b, a) per key for Color

  float Sample(float t) const;
  Color SampleColor(float t) const;
};

struct AnimationClip {
  std::string name;
  float length = 0;  ///< seconds: the longest track, unless the data gives it
  bool loop = true;
  std::vector<SpriteTrack> sprites;
  std::vector<CurveTrack> curves;
};

}  // namespace engine
