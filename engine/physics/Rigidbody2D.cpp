/*
 * Forwards a component's physics calls to its Box2D body while it has one, and falls back on
 * cached velocities or the transform while it has none. Enabling hands the component to Physics2D;
 * disabling or destroying takes it out. Velocities and forces go straight to the body, SetPosition
 * and SetRotation go through TeleportBody, and MovePosition and MoveRotation only record a target
 * for the coming step. Angles are degrees here and radians in Box2D, so they are converted where
 * they meet body_.
 */
#include "engine/physics/Rigidbody2D.h"

#include <cmath>

#include <box2d/box2d.h>

#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PoseMath.h"

namespace engine {

PORCELAIN_COMPONENT(Rigidbody2D) {
  t.Field("body_type", &Rigidbody2D::body_type, "dynamic (moved by forces), kinematic (moved by code only) or static");
  t.Field("simulated", &Rigidbody2D::simulated, "false takes the body and its colliders out of the simulation");
  t.Field("mass", &Rigidbody2D::mass, "dynamic bodies only; spread over the solid colliders' shapes");
  t.Field("linear_drag", &Rigidbody2D::linear_drag, "how fast the body loses speed");
  t.Field("angular_drag", &Rigidbody2D::angular_drag, "how fast the body loses spin");
  t.Field("gravity_scale", &Rigidbody2D::gravity_scale,
          "multiplies the world's gravity for this body (0 in a top-down room)");
  t.Field("freeze_rotation", &Rigidbody2D::freeze_rotation, "the body never turns");
  t.Field("sleep_mode", &Rigidbody2D::sleep_mode, "whether the body starts awake, asleep, or never sleeps");
  t.Field("collision_detection_mode", &Rigidbody2D::collision_detection_mode,
          "Continuous keeps fast bodies from passing through thin walls");
  t.Method("SetIsKinematic", &Rigidbody2D::SetIsKinematic);
  t.Method("WakeUp", &Rigidbody2D::WakeUp);
  t.Method("Sleep", &Rigidbody2D::Sleep);
}

void Rigidbody2D::OnEnable() { Physics2D::Get().AddBody(this); }
void Rigidbody2D::OnDisable() { Physics2D::Get().RemoveBody(this); }
void Rigidbody2D::OnDestroy() { Physics2D::Get().RemoveBody(this); }

Vector2 Rigidbody2D::velocity() const { return body_ ? FromB2(body_->GetLinearVelocity()) : velocity_cache_; }

void Rigidbody2D::SetVelocity(Vector2 v) {
  if (!IsFinite(v)) {
    Log::Error("Rigidbody2D on '" + gameObject()->name() + "': a velocity that is not a number was ignored");
    return;
  }
  if (body_) {
    body_->SetLinearVelocity(ToB2(v));  // wakes the body unless v is zero
  } else {
    velocity_cache_ = v;
  }
}

float Rigidbody2D::angularVelocity() const {
  // The cache already holds degrees, so only the body's value is converted.
  return body_ ? body_->GetAngularVelocity() * kRadToDeg : angular_velocity_cache_;
}

void Rigidbody2D::SetAngularVelocity(float degrees_per_second) {
  if (!std::isfinite(degrees_per_second)) {
    Log::Error("Rigidbody2D on '" + gameObject()->name() + "': an angular velocity that is not a number was ignored");
    return;
  }
  if (body_) {
    body_->SetAngularVelocity(degrees_per_second * kDegToRad);
  } else {
    angular_velocity_cache_ = degrees_per_second;
  }
}

void Rigidbody2D::SetIsKinematic(bool kinematic) {
  // A static body is not kinematic either, so passing false leaves it static instead of making it
  // dynamic.
  if (kinematic == isKinematic()) return;
  SetBodyType(kinematic ? BodyType2D::Kinematic : BodyType2D::Dynamic);
}

void Rigidbody2D::SetBodyType(BodyType2D type) {
  body_type = type;
  Physics2D::Get().ApplyBodyFields(this);
}

Vector2 Rigidbody2D::position() const { return body_ ? FromB2(body_->GetPosition()) : transform().position().xy(); }

void Rigidbody2D::SetPosition(Vector2 world) { Physics2D::Get().TeleportBody(this, &world, nullptr); }

// Box2D does not wrap a body's angle, which is what keeps this continuous while the body is in the
// world.
float Rigidbody2D::rotation() const { return body_ ? body_->GetAngle() * kRadToDeg : transform().rotation(); }

void Rigidbody2D::SetRotation(float degrees) { Physics2D::Get().TeleportBody(this, nullptr, &degrees); }

void Rigidbody2D::MovePosition(Vector2 world) {
  if (!IsFinite(world)) {
    Log::Error("Rigidbody2D on '" + gameObject()->name() + "': MovePosition to a point that is not a number was ignored");
    return;
  }
  // Out of the world the flag is cleared, so the request is dropped and not replayed when the body
  // joins. Of several calls before one step, the last target wins.
  move_position_ = body_ != nullptr;
  move_target_ = world;
}

void Rigidbody2D::MoveRotation(float degrees) {
  if (!std::isfinite(degrees)) {
    Log::Error("Rigidbody2D on '" + gameObject()->name() + "': MoveRotation to an angle that is not a number was ignored");
    return;
  }
  move_rotation_ = body_ != nullptr;
  move_angle_ = degrees;
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
  // A NaN let through here would spread into the body's velocity and then its position.
  if (!body_ || body_->GetType() != b2_dynamicBody || !IsFinite(force)) return;
  if (mode == ForceMode2D::Impulse) {
    // Changes velocity at once by impulse / mass: 6 on a mass of 2 adds 3 units per second. A
    // force of 6 only accelerates it by 3 during the step.
    body_->ApplyLinearImpulseToCenter(ToB2(force), true);
  } else {
    body_->ApplyForceToCenter(ToB2(force), true);
  }
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (!body_ || body_->GetType() != b2_dynamicBody || !std::isfinite(torque)) return;
  if (mode == ForceMode2D::Impulse) {
    body_->ApplyAngularImpulse(torque, true);
  } else {
    body_->ApplyTorque(torque, true);
  }
}

// False out of the world too, so IsSleeping() is true there.
bool Rigidbody2D::IsAwake() const { return body_ && body_->IsAwake(); }

void Rigidbody2D::WakeUp() {
  if (body_) body_->SetAwake(true);
}

void Rigidbody2D::Sleep() {
  // Box2D also zeroes the body's velocities and pending forces when it is put to sleep.
  if (body_) body_->SetAwake(false);
}

}  // namespace engine
