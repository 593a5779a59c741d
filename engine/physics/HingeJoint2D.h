#pragma once
/// A hinge (Box2D revolute joint) that pins this object's Rigidbody2D to another body, or to a point of
/// the world, around an anchor. An optional motor drives the hinge at a set speed with a torque limit; an
/// optional limit keeps the angle between two bounds.
///
/// Needs a Rigidbody2D on the same object. The joint is built when both bodies are in the world and built
/// again when either comes back; fields changed at run time (use_motor, the motor, the limits, the
/// anchors, the connected body) take effect at the next physics step.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class b2RevoluteJoint;

namespace engine {

class Rigidbody2D;

/// Motor settings of a hinge.
struct JointMotor2D {
  float motor_speed = 0;        ///< degrees per second; positive turns this body counter-clockwise
  float max_motor_torque = 10000;
};

/// Lower and upper joint angle in degrees, relative to the pose at which the joint was built.
struct JointAngleLimits2D {
  float min = 0;
  float max = 359;
};

class HingeJoint2D : public Component {
 public:
  // ---- scene data
  Ref<Rigidbody2D> connected_body;          ///< null pins to the world at connected_anchor
  Vector2 anchor{};                        ///< on this object, in its local space
  Vector2 connected_anchor{};               ///< on the connected body (its local space), or a world point
  bool auto_configure_connected_anchor = true;  ///< derive connected_anchor from anchor when the joint is built
  bool enable_collision = false;            ///< let the two joined bodies collide with each other
  bool use_motor = false;
  JointMotor2D motor{};
  bool use_limits = false;
  JointAngleLimits2D limits{};

  /// Angle of this body relative to the connected one since the joint was built, in degrees; 0 without a
  /// joint.
  float jointAngle() const;
  /// Rate of jointAngle in degrees per second; 0 without a joint.
  float jointSpeed() const;
  /// True while the Box2D joint exists (both bodies in the world).
  bool isBuilt() const { return joint_ != nullptr; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class Physics2D;
  b2RevoluteJoint* joint_ = nullptr;
  bool registered_ = false;
  size_t world_index_ = 0;
  // What the joint was built from; a change rebuilds it.
  Rigidbody2D* built_self_ = nullptr;
  Rigidbody2D* built_connected_ = nullptr;
  Vector2 built_anchor_{}, built_connected_anchor_{};
  bool built_auto_ = true, built_collide_ = false;
  bool reported_missing_body_ = false;
};

}  // namespace engine
