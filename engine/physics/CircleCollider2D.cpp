/*
 * Supplies the circle shape: exposes radius as a field and scales it by one factor.
 */
#include "engine/physics/CircleCollider2D.h"

#include <algorithm>

#include "engine/data/Reflect.h"

namespace engine {

PORCELAIN_COMPONENT_BASE(CircleCollider2D, Collider2D) {
  t.Field("radius", &CircleCollider2D::radius,
          "world units before scale; the larger scale axis scales it");
}

void CircleCollider2D::DescribeShape(Vector2 lossy_scale, ColliderShape& out) const {
  out.kind = ColliderShape::Kind::Circle;
  // One factor keeps it round: radius 0.5 at scale (2, 3) becomes 1.5.
  out.radius = radius * std::max(lossy_scale.x, lossy_scale.y);
}

}  // namespace engine
