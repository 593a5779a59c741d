#pragma once
/// A circle collider; see Collider2D for how colliders join the world and report.
#include "engine/physics/Collider2D.h"

namespace engine {

class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;  ///< world units before scale; the larger scale axis scales it

  void DescribeShape(Vector2 lossy_scale, ColliderShape& out) const override;
};

}  // namespace engine
