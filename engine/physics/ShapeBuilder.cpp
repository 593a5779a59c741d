/*
 * Checks a collider description for non-finite values, then turns it into a Box2D circle or box.
 */
#include "engine/physics/ShapeBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PoseMath.h"

namespace engine {

bool IsUsableShape(const ColliderShape& s) {
  if (!IsFinite(s.center) || !std::isfinite(s.angle_rad)) return false;
  if (s.kind == ColliderShape::Kind::Circle) return std::isfinite(s.radius);
  return IsFinite(s.half_extents);
}

// The result points at one of the caller's two shapes, so it is valid only while they live.
const b2Shape* MakeB2Shape(const ColliderShape& s, b2CircleShape& circle, b2PolygonShape& box) {
  if (s.kind == ColliderShape::Kind::Circle) {
    circle.m_p = ToB2(s.center);
    // A radius of -2 becomes 2, and 0 becomes 0.001.
    circle.m_radius = std::max(std::fabs(s.radius), kMinShapeExtent);
    return &circle;
  }
  box.SetAsBox(std::max(std::fabs(s.half_extents.x), kMinShapeExtent),
               std::max(std::fabs(s.half_extents.y), kMinShapeExtent), ToB2(s.center), s.angle_rad);
  return &box;
}

}  // namespace engine
