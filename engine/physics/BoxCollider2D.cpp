/*
 * Supplies the box shape: exposes size as a field and turns it into scaled half extents.
 */
#include "engine/physics/BoxCollider2D.h"

#include <cmath>

#include "engine/data/Reflect.h"

namespace engine {

PORCELAIN_COMPONENT_BASE(BoxCollider2D, Collider2D) {
  t.Field("size", &BoxCollider2D::size,
          "full width and height in world units before scale");
}

void BoxCollider2D::DescribeShape(Vector2 lossy_scale, ColliderShape& out) const {
  out.kind = ColliderShape::Kind::Box;
  // A mirrored axis must still give a positive extent: size 2 at scale -3 gives 3.
  out.half_extents = {std::fabs(size.x * lossy_scale.x) * 0.5f, std::fabs(size.y * lossy_scale.y) * 0.5f};
}

}  // namespace engine
