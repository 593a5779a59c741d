/*
 * Exposes a hinge's settings as fields and registers the component with Physics2D while it is
 * enabled. The Box2D joint itself is managed by Physics2D, which syncs each registered hinge
 * before a step; the code here only reads the joint's state. Settings and readings are in degrees,
 * while Box2D's joint reports radians.
 */
#include "engine/physics/HingeJoint2D.h"

#include <box2d/box2d.h>

#include "engine/data/Reflect.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

PORCELAIN_RECORD(JointMotor2D) {
  r.Field("motor_speed", &JointMotor2D::motor_speed, "degrees per second; positive turns this body counter-clockwise");
  r.Field("max_motor_torque", &JointMotor2D::max_motor_torque, "the most torque the motor may use to keep its speed");
}

// Measured from the pose at which the joint was built, as jointAngle is, so the two can be
// compared directly.
PORCELAIN_RECORD(JointAngleLimits2D) {
  r.Field("min", &JointAngleLimits2D::min, "the lowest angle allowed, degrees");
  r.Field("max", &JointAngleLimits2D::max, "the highest angle allowed, degrees");
}

PORCELAIN_COMPONENT(HingeJoint2D) {
  t.Field("connected_body", &HingeJoint2D::connected_body, "null pins to the world at connected_anchor");
  t.Field("anchor", &HingeJoint2D::anchor, "on this object, in its local space");
  t.Field("connected_anchor", &HingeJoint2D::connected_anchor,
          "on the connected body (its local space), or a world point");
  t.Field("auto_configure_connected_anchor", &HingeJoint2D::auto_configure_connected_anchor,
          "derive connected_anchor from anchor when the joint is built");
  t.Field("enable_collision", &HingeJoint2D::enable_collision, "let the two joined bodies collide with each other");
  t.Field("use_motor", &HingeJoint2D::use_motor, "drive the hinge with motor");
  t.Field("motor", &HingeJoint2D::motor, "the speed and strength of the motor, used while use_motor is true");
  t.Field("use_limits", &HingeJoint2D::use_limits, "keep the hinge between the angles of limits");
  t.Field("limits", &HingeJoint2D::limits, "the range of angles, used while use_limits is true");
}

void HingeJoint2D::OnEnable() { Physics2D::Get().AddHinge(this); }
void HingeJoint2D::OnDisable() { Physics2D::Get().RemoveHinge(this); }
void HingeJoint2D::OnDestroy() { Physics2D::Get().RemoveHinge(this); }

// A quarter turn, about 1.571 radians, reads as 90. Zero may also mean there is no joint; isBuilt
// tells the two apart.
float HingeJoint2D::jointAngle() const { return joint_ ? joint_->GetJointAngle() * kRadToDeg : 0.0f; }

// Box2D reports radians per second, so 2 becomes about 114.6 degrees per second.
float HingeJoint2D::jointSpeed() const { return joint_ ? joint_->GetJointSpeed() * kRadToDeg : 0.0f; }

}  // namespace engine
