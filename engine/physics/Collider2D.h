#pragma once
/// Base of the 2D collider shapes. A collider joins the physics world in OnEnable and leaves it in
/// OnDisable/OnDestroy. It rides on the nearest enabled Rigidbody2D on its object or an ancestor; with
/// none it gets a static body of its own that follows its transform whenever code moves it.
///
/// Solid colliders block each other (when at least one of the bodies is dynamic) and report
/// OnCollisionEnter2D. Trigger colliders (`is_trigger`) never push anything; they report
/// OnTriggerEnter2D / Stay2D / Exit2D against every other collider they overlap, whatever the body types.
/// Callbacks go to the collider's own object and, when its body sits on an ancestor, to that object too.
///
/// Fields are scene data; changes made at run time take effect at the next physics step. The transform's
/// scale scales the shape (circles by the larger axis).
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"

class b2Body;
class b2Fixture;

namespace engine {

class Rigidbody2D;

/// The shape a collider asks for, in its own body's frame (filled in by the physics world).
struct ColliderShape {
  enum class Kind { Circle, Box };
  Kind kind = Kind::Box;
  Vector2 center{};
  float angle_rad = 0;
  Vector2 half_extents{};   ///< boxes
  float radius = 0;         ///< circles
  bool sensor = false;
  float friction = 0;
  float bounciness = 0;
  bool operator==(const ColliderShape&) const = default;
};

class Collider2D : public Component {
 public:
  Collider2D();

  // ---- scene data
  bool is_trigger = false;
  Vector2 offset{};          ///< centre of the shape in the object's local space (scaled by the transform)
  float friction = 0.4f;
  float bounciness = 0;      ///< 0 = no bounce, 1 = full bounce

  /// The body this collider rides on, or nullptr when it has none (static by itself) or is not in the world.
  Rigidbody2D* attachedRigidbody() const;
  /// The world-space box around the shape as it stands now (computed from the transform when the collider
  /// is not in the world).
  Bounds2D bounds() const;
  /// True when the world point lies inside the shape.
  bool OverlapPoint(Vector2 world_point) const;
  /// True when this collider takes part in the physics world now (enabled on an active object).
  bool isInWorld() const { return in_world_; }
  /// Increases with every collider made; callbacks of one step go out in this order.
  uint64_t creationSerial() const { return serial_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  /// The shape's kind and size for a transform of the given lossy scale (centre and angle are added by
  /// the world). Implemented by the concrete shapes.
  virtual void DescribeShape(Vector2 lossy_scale, ColliderShape& out) const = 0;

 private:
  friend class Physics2D;
  uint64_t serial_;
  bool in_world_ = false;
  uint32_t join_generation_ = 0;   ///< bumped on every join, so stale callback entries can be recognised
  size_t world_index_ = 0;         ///< slot in the world's collider list
  Rigidbody2D* attached_ = nullptr;
  b2Body* body_ = nullptr;         ///< the body the fixture hangs on (attached_'s or own_body_)
  b2Body* own_body_ = nullptr;     ///< the static body of a collider without Rigidbody2D
  b2Fixture* fixture_ = nullptr;
  ColliderShape applied_{};
  uint64_t chain_signature_ = 0;   ///< the parents as of the last attachment; a change means re-parenting
  Vector2 synced_position_{};      ///< own body only: the transform pose last written into the body
  float synced_rotation_ = 0;
  bool reported_bad_shape_ = false;
};

}  // namespace engine
