/*
 * Composes a transform's world pose from local values up its parent chain, and picks the turn of
 * an angle closest to a given one.
 */
#include "engine/physics/PoseMath.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

Vector2 ApplyLocal(const Transform& t, Vector2 p) {
  // Same arithmetic as Transform::TransformPoint, one level at a time.
  const float rad = t.localRotation() * kDegToRad;
  const float c = std::cos(rad), s = std::sin(rad);
  const Vector2 scale = t.localScale();
  const Vector3 pos = t.localPosition();
  const float sx = p.x * scale.x, sy = p.y * scale.y;
  return {c * sx - s * sy + pos.x, s * sx + c * sy + pos.y};
}

WorldPose ComputeWorldPose(const Transform& t) {
  WorldPose w;
  const Vector3 local = t.localPosition();
  Vector2 p = local.xy();
  float z = local.z;
  float rot = t.localRotation();
  // p is always in the space of a, so each pass lifts it one level.
  for (const Transform* a = t.parent(); a; a = a->parent()) {
    p = ApplyLocal(*a, p);
    z += a->localPosition().z;
    rot += a->localRotation();
    ++w.depth;
  }
  w.position = p;
  w.z = z;
  w.rotation = NormalizeDegrees(rot);
  return w;
}

float NearestAngle(float degrees, float near_rad) {
  constexpr float kTurn = 6.28318530717958647692f;
  const float a = degrees * kDegToRad;
  // Adds whole turns only: 10 degrees near 720 gives round(710 / 360) = 2 turns, so 730.
  return a + kTurn * std::round((near_rad - a) / kTurn);
}

}  // namespace engine
