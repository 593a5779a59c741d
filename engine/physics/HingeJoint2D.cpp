#include "engine/physics/HingeJoint2D.h"

#include <box2d/box2d.h>

#include "engine/data/Reflect.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

PORCELAIN_RECORD(JointMotor2D) {
  r.Field("motor_speed", &JointMotor2D::motor_speed);
  r.Field("max_motor_torque", &JointMotor2D::max_motor_torque);
}

PORCELAIN_RECORD(JointAngleLimits2D) {
  r.Field("min", &JointAngleLimits2D::min);
  r.Field("max", &JointAngleLimits2D::max);
}

PORCELAIN_COMPONENT(HingeJoint2D) {
  t.Field("connected_body", &HingeJoint2D::connected_body);
  t.Field("anchor", &HingeJoint2D::anchor);
  t.Field("connected_anchor", &HingeJoint2D::connected_anchor);
  t.Field("auto_configure_connected_anchor", &HingeJoint2D::auto_configure_connected_anchor);
  t.Field("enable_collision", &HingeJoint2D::enable_collision);
  t.Field("use_motor", &HingeJoint2D::use_motor);
  t.Field("motor", &HingeJoint2D::motor);
  t.Field("use_limits", &HingeJoint2D::use_limits);
  t.Field("limits", &HingeJoint2D::limits);
}

void HingeJoint2D::OnEnable() { Physics2D::Get().AddHinge(this); }
void HingeJoint2D::OnDisable() { Physics2D::Get().RemoveHinge(this); }
void HingeJoint2D::OnDestroy() { Physics2D::Get().RemoveHinge(this); }

float HingeJoint2D::jointAngle() const { return joint_ ? joint_->GetJointAngle() * kRadToDeg : 0.0f; }

float HingeJoint2D::jointSpeed() const { return joint_ ? joint_->GetJointSpeed() * kRadToDeg : 0.0f; }

}  // namespace engine
