// Hinges: built when both bodies are in the world, rebuilt when what they were built from changes, and
// kept in step with their motor and limit fields every physics step.
#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PoseMath.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

namespace {

// Picks the first Rigidbody2D on the hinge's object that is in the world. One that is present but
// out of the world counts as none, so the hinge waits for it.
Rigidbody2D* OwnBody(const HingeJoint2D* h) {
  for (const auto& comp : h->gameObject()->components()) {
    if (auto* rb = dynamic_cast<Rigidbody2D*>(comp.get()); rb && rb->isInWorld()) return rb;
  }
  return nullptr;
}

float SafeDegrees(float deg) { return std::isfinite(deg) ? deg * kDegToRad : 0.0f; }

}  // namespace

void Physics2D::AddHinge(HingeJoint2D* h) {
  if (h->registered_) return;
  // Set before SyncHinge runs, because that returns at once for a hinge that is not registered.
  h->registered_ = true;
  h->world_index_ = hinges_.size();
  hinges_.push_back(h);
  SyncHinge(h);
}

void Physics2D::RemoveHinge(HingeJoint2D* h) {
  if (!h->registered_) return;
  h->registered_ = false;
  DestroyHinge(h);
  const size_t i = h->world_index_;
  // Swap-remove: the last hinge fills the gap and takes over its index, so order is not kept.
  // Removing index 1 of 4 moves the hinge at 3 to 1.
  if (i < hinges_.size() && hinges_[i] == h) {
    hinges_[i] = hinges_.back();
    hinges_[i]->world_index_ = i;
    hinges_.pop_back();
  }
}

void Physics2D::DestroyHinge(HingeJoint2D* h) {
  if (h->joint_) world_->DestroyJoint(h->joint_);
  h->joint_ = nullptr;
}

void Physics2D::SyncHinge(HingeJoint2D* h) {
  if (!h->registered_) return;
  Rigidbody2D* self = OwnBody(h);
  Rigidbody2D* connected = h->connected_body.get();
  // Without a connected body the hinge holds to the ground body. Box2D asserts that a joint's two
  // bodies differ, so a hinge to its own body is refused.
  const bool can_build = self && (!connected || connected->isInWorld()) && connected != self;
  if (h->joint_) {
    // connected_anchor is compared only with auto-configuration off; with it on, BuildHinge
    // computes the value itself.
    const bool same = can_build && self == h->built_self_ && connected == h->built_connected_ &&
                      h->anchor == h->built_anchor_ && h->enable_collision == h->built_collide_ &&
                      h->auto_configure_connected_anchor == h->built_auto_ &&
                      (h->auto_configure_connected_anchor || h->connected_anchor == h->built_connected_anchor_);
    if (!same) DestroyHinge(h);
  }
  if (!h->joint_ && can_build) BuildHinge(h);
  // Warns once, and only if the object has no Rigidbody2D at all, not when one is merely out of
  // the world.
  if (!self && !h->reported_missing_body_ && !h->GetComponent<Rigidbody2D>()) {
    Log::Warning("HingeJoint2D on '" + h->gameObject()->name() + "' has no Rigidbody2D on its object; it holds nothing");
    h->reported_missing_body_ = true;
  } else if (self) {
    h->reported_missing_body_ = false;
  }
  b2RevoluteJoint* j = h->joint_;
  if (!j) return;
  // The setters wake both bodies only when a value really changes.
  j->EnableMotor(h->use_motor);
  j->SetMotorSpeed(SafeDegrees(h->motor.motor_speed));
  j->SetMaxMotorTorque(std::isfinite(h->motor.max_motor_torque) ? std::max(0.0f, h->motor.max_motor_torque) : 0.0f);
  float lower = SafeDegrees(h->limits.min), upper = SafeDegrees(h->limits.max);
  // SetLimits asserts lower <= upper, so reversed limits are swapped: min 30 and max -10 become
  // -10 to 30 degrees.
  if (lower > upper) std::swap(lower, upper);
  if (j->GetLowerLimit() != lower || j->GetUpperLimit() != upper) j->SetLimits(lower, upper);
  j->EnableLimit(h->use_limits);
}

void Physics2D::BuildHinge(HingeJoint2D* h) {
  Rigidbody2D* self = OwnBody(h);
  Rigidbody2D* connected = h->connected_body.get();
  b2Body* body_b = self->body_;
  b2Body* body_a = connected ? connected->body_ : ground_;
  const Vector2 world_anchor = h->transform().TransformPoint(h->anchor).xy();
  Vector2 world_connected;
  if (h->auto_configure_connected_anchor) {
    world_connected = world_anchor;
    // Stored in the connected body's space, or as a world point when hinged to the ground; the
    // branch below reads it the same way.
    h->connected_anchor = connected ? connected->transform().InverseTransformPoint(world_anchor).xy() : world_anchor;
  } else {
    world_connected = connected ? connected->transform().TransformPoint(h->connected_anchor).xy() : h->connected_anchor;
  }
  if (!IsFinite(world_anchor) || !IsFinite(world_connected)) {
    Log::Error("HingeJoint2D on '" + h->gameObject()->name() + "': an anchor is not a number; the hinge is not built");
    return;
  }
  b2RevoluteJointDef d;
  d.bodyA = body_a;
  d.bodyB = body_b;
  d.localAnchorA = body_a->GetLocalPoint(ToB2(world_connected));
  d.localAnchorB = body_b->GetLocalPoint(ToB2(world_anchor));
  // Makes the pose at build time joint angle 0, and limits count from there. With A at 20 and B at
  // 50 degrees the reference is 30, so turning B to 60 reads as 10. A rebuild starts again from
  // the current pose.
  d.referenceAngle = body_b->GetAngle() - body_a->GetAngle();
  d.collideConnected = h->enable_collision;
  d.userData.pointer = reinterpret_cast<uintptr_t>(h);
  h->joint_ = static_cast<b2RevoluteJoint*>(world_->CreateJoint(&d));
  h->built_self_ = self;
  h->built_connected_ = connected;
  h->built_anchor_ = h->anchor;
  h->built_connected_anchor_ = h->connected_anchor;
  h->built_auto_ = h->auto_configure_connected_anchor;
  h->built_collide_ = h->enable_collision;
}

}  // namespace engine
