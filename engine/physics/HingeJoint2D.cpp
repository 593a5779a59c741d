#include "engine/physics/HingeJoint2D.h"

#include <box2d/box2d.h>

#include "engine/data/Reflect.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

PORCELAIN_RECORD(JointMotor2D) {
  r.Field("motorSpeed", &JointMotor2D::motorSpeed);
  r.Field("maxMotorTorque", &JointMotor2D::maxMotorTorque);
}

PORCELAIN_RECORD(JointAngleLimits2D) {
  r.Field("min", &JointAngleLimits2D::min);
  r.Field("max", &JointAngleLimits2D::max);
}

PORCELAIN_COMPONENT(HingeJoint2D) {
  t.Field("connectedBody", &HingeJoint2D::connectedBody);
  t.Field("anchor", &HingeJoint2D::anchor);
  t.Field("connectedAnchor", &HingeJoint2D::connectedAnchor);
  t.Field("autoConfigureConnectedAnchor", &HingeJoint2D::autoConfigureConnectedAnchor);
  t.Field("enableCollision", &HingeJoint2D::enableCollision);
  t.Field("useMotor", &HingeJoint2D::useMotor);
  t.Field("motor", &HingeJoint2D::motor);
  t.Field("useLimits", &HingeJoint2D::useLimits);
  t.Field("limits", &HingeJoint2D::limits);
}

void HingeJoint2D::OnEnable() { Physics2D::Get().AddHinge(this); }
void HingeJoint2D::OnDisable() { Physics2D::Get().RemoveHinge(this); }
void HingeJoint2D::OnDestroy() { Physics2D::Get().RemoveHinge(this); }

float HingeJoint2D::jointAngle() const { return joint_ ? joint_->GetJointAngle() * kRadToDeg : 0.0f; }

float HingeJoint2D::jointSpeed() const { return joint_ ? joint_->GetJointSpeed() * kRadToDeg : 0.0f; }

}  // namespace engine
