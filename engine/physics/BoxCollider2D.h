#pragma once
/// A box collider, turned with its object; see Collider2D for how colliders join the world and report.
#include "engine/physics/Collider2D.h"

namespace engine {

class BoxCollider2D : public Collider2D {
 public:
  Vector2 size{1, 1};  ///< full width and height in world units before scale

  void DescribeShape(Vector2 lossy_scale, ColliderShape& out) const override;
};

}  // namespace engine
