// Bodies and colliders in the Box2D world: joining, leaving, riding on the nearest body, and keeping
// Box2D and the transforms in step with each other.
//
// A pose is "moved by code" when the transform's world pose differs from the one recorded at the last
// sync (poses are compared exactly; the same transform chain always gives the same numbers).
#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PoseMath.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/ShapeBuilder.h"

namespace engine {

namespace {

// Values outside the enum fall to dynamic, which is what the warning in AddBody tells the user.
b2BodyType ToB2Type(BodyType2D t) {
  switch (t) {
    case BodyType2D::Kinematic: return b2_kinematicBody;
    case BodyType2D::Static: return b2_staticBody;
    default: return b2_dynamicBody;
  }
}

std::string Describe(const Component* c, const char* fallback) {
  std::string s = c->type() ? c->type()->name : fallback;
  return s + " on '" + c->gameObject()->name() + "'";
}

// Box2D's contact list can also hold neighbours whose bounding boxes merely overlap, so this may
// wake slightly more than what really touches.
void WakeTouching(b2Body* body) {
  for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) e->other->SetAwake(true);
}

// Moving a body by hand leaves Box2D's sleeping neighbours asleep; wake what the move can affect.
void WakeAfterMove(b2Body* body) {
  // A static body has no waking state of its own, so its neighbours are woken instead. Box2D drops
  // stale contacts during a later step, so right after SetTransform the list still names the
  // bodies that rested on the old place.
  if (body->GetType() == b2_staticBody) {
    WakeTouching(body);
  } else {
    body->SetAwake(true);
  }
}

}  // namespace

// ---------------------------------------------------------------- rigidbodies

void Physics2D::AddBody(Rigidbody2D* rb) {
  // body_ doubles as the "has joined" flag, so a second call changes nothing.
  if (rb->body_) return;
  const int type = static_cast<int>(rb->body_type);
  if (type < 0 || type > 2) Log::Warning(Describe(rb, "Rigidbody2D") + ": unknown body type " + std::to_string(type) + "; it moves as a dynamic body");
  const WorldPose wp = ComputeWorldPose(rb->transform());
  const bool pose_ok = IsFinite(wp.position) && std::isfinite(wp.rotation);
  if (!pose_ok) Log::Error(Describe(rb, "Rigidbody2D") + ": its position is not a number; the body starts at (0, 0)");
  b2BodyDef d;
  d.type = ToB2Type(rb->body_type);
  d.position = pose_ok ? ToB2(wp.position) : b2Vec2(0, 0);
  d.angle = pose_ok ? wp.rotation * kDegToRad : 0.0f;
  // RemoveBody stores these velocities, the angular one in degrees, so a body that leaves and
  // rejoins carries on with the motion it had.
  if (IsFinite(rb->velocity_cache_)) d.linearVelocity = ToB2(rb->velocity_cache_);
  if (std::isfinite(rb->angular_velocity_cache_)) d.angularVelocity = rb->angular_velocity_cache_ * kDegToRad;
  rb->body_ = world_->CreateBody(&d);
  // Every other setting goes through the same path as a change at run time.
  rb->applied_ = Rigidbody2D::Applied{};
  // The body definition already carries the type, so it counts as applied. The fields below are
  // seeded with values that differ from the wanted ones, so ApplyBodyFields sees a change and
  // pushes them.
  rb->applied_.type = rb->body_type;
  // A drag field that is itself -1 matches this marker and is skipped. That does no harm, because
  // a new body's damping is already 0, the value -1 would be clamped to.
  rb->applied_.linear_drag = rb->applied_.angular_drag = -1;  // force the first application
  // NAN compares unequal to everything, so the equality test in ApplyBodyFields fails whatever the
  // field holds.
  rb->applied_.gravity_scale = NAN;
  rb->applied_.simulated = !rb->simulated;
  rb->applied_.freeze_rotation = !rb->freeze_rotation;
  rb->applied_.sleep_mode = rb->sleep_mode == RigidbodySleepMode2D::NeverSleep ? RigidbodySleepMode2D::StartAwake
                                                                               : RigidbodySleepMode2D::NeverSleep;
  rb->applied_.detection = rb->collision_detection_mode == CollisionDetectionMode2D::Discrete
                               ? CollisionDetectionMode2D::Continuous
                               : CollisionDetectionMode2D::Discrete;
  ApplyBodyFields(rb);
  if (rb->sleep_mode == RigidbodySleepMode2D::StartAsleep) rb->body_->SetAwake(false);

  rb->world_index_ = bodies_.size();
  bodies_.push_back(rb);
  rb->depth_ = wp.depth;
  // Two records are kept. The synced pose is what the transform gave, and a difference from it
  // means code moved the object. The written pose is what the body held, and a difference from it
  // means Box2D moved the body.
  rb->synced_position_ = wp.position;
  rb->synced_rotation_ = wp.rotation;
  rb->written_position_ = FromB2(rb->body_->GetPosition());
  rb->written_angle_ = rb->body_->GetAngle();

  // Take over the colliders of this object and of descendants that have no nearer body.
  collider_scratch_.clear();
  rb->gameObject()->GetComponentsInChildren<Collider2D>(collider_scratch_, false);
  for (Collider2D* c : collider_scratch_) {
    if (!c->in_world_ || c->attached_ == rb) continue;
    // The search returns the nearest joined body, and body_ is set by now, so colliders that ride
    // on a closer body further down keep it.
    if (FindAttachTarget(c, nullptr) != rb) continue;
    DetachCollider(c);
    AttachCollider(c);
  }
  collider_scratch_.clear();
  ApplyMass(rb);
}

void Physics2D::RemoveBody(Rigidbody2D* rb) {
  b2Body* body = rb->body_;
  if (!body) return;
  rb->velocity_cache_ = FromB2(body->GetLinearVelocity());
  rb->angular_velocity_cache_ = body->GetAngularVelocity() * kRadToDeg;
  // Cleared before the riders are moved so that FindAttachTarget passes over this body. The Box2D
  // body itself must live until after the loop, because DetachCollider destroys the fixtures
  // through it.
  rb->body_ = nullptr;
  rb->move_position_ = rb->move_rotation_ = false;
  // Riders move to the next body up the hierarchy, or to bodies of their own; those about to leave the
  // world themselves (their object is going inactive) wait without a body.
  collider_scratch_.assign(rb->colliders_.begin(), rb->colliders_.end());
  // Walks a copy, because DetachCollider erases from rb->colliders_. A rider left without a body
  // here gets one from SyncCollider if it is still in the world at the next sync.
  for (Collider2D* c : collider_scratch_) {
    DetachCollider(c);
    if (c->in_world_ && c->isActiveAndEnabled()) AttachCollider(c);
  }
  collider_scratch_.clear();
  rb->colliders_.clear();
  world_->DestroyBody(body);  // joints on it say goodbye through the listener

  const size_t i = rb->world_index_;
  if (i < bodies_.size() && bodies_[i] == rb) {
    // The last entry fills the gap, so removal needs no shifting: taking A out of A, B, C leaves
    // C, B with C's index now 0. The order of bodies_ therefore carries no meaning.
    bodies_[i] = bodies_.back();
    bodies_[i]->world_index_ = i;
    bodies_.pop_back();
  }
}

// Compares every field with the value last applied and calls Box2D for the differences. The raw
// field is recorded, not the clamped one, so a drag of -5 is applied once as 0 and then counts as
// unchanged.
void Physics2D::ApplyBodyFields(Rigidbody2D* rb) {
  b2Body* b = rb->body_;
  if (!b) return;
  Rigidbody2D::Applied& ap = rb->applied_;
  if (rb->body_type != ap.type) {
    b->SetType(ToB2Type(rb->body_type));
    ap.type = rb->body_type;
    // Box2D recomputes mass data from the fixtures when the type changes, which discards the mass
    // set by ApplyMass. Freezing or releasing rotation does the same.
    rb->mass_dirty_ = true;
  }
  if (rb->simulated != ap.simulated) {
    b->SetEnabled(rb->simulated);
    ap.simulated = rb->simulated;
  }
  if (rb->linear_drag != ap.linear_drag) {
    b->SetLinearDamping(std::isfinite(rb->linear_drag) ? std::max(0.0f, rb->linear_drag) : 0.0f);
    ap.linear_drag = rb->linear_drag;
  }
  if (rb->angular_drag != ap.angular_drag) {
    b->SetAngularDamping(std::isfinite(rb->angular_drag) ? std::max(0.0f, rb->angular_drag) : 0.0f);
    ap.angular_drag = rb->angular_drag;
  }
  if (!(rb->gravity_scale == ap.gravity_scale)) {
    b->SetGravityScale(std::isfinite(rb->gravity_scale) ? rb->gravity_scale : 0.0f);
    ap.gravity_scale = rb->gravity_scale;
  }
  if (rb->freeze_rotation != ap.freeze_rotation) {
    b->SetFixedRotation(rb->freeze_rotation);
    ap.freeze_rotation = rb->freeze_rotation;
    rb->mass_dirty_ = true;
  }
  if (rb->sleep_mode != ap.sleep_mode) {
    b->SetSleepingAllowed(rb->sleep_mode != RigidbodySleepMode2D::NeverSleep);
    ap.sleep_mode = rb->sleep_mode;
  }
  if (rb->collision_detection_mode != ap.detection) {
    b->SetBullet(rb->collision_detection_mode == CollisionDetectionMode2D::Continuous);
    ap.detection = rb->collision_detection_mode;
  }
  if (rb->mass != ap.mass) {
    ap.mass = rb->mass;
    rb->mass_dirty_ = true;
  }
  // While stepping_ is set the flag stays raised, and a later call does the work.
  if (rb->mass_dirty_ && !stepping_) ApplyMass(rb);
}

// Gives the body its configured mass while keeping the centre and spread of its solid shapes.
// Kinematic and static bodies are skipped; changing the type to dynamic raises the flag again.
void Physics2D::ApplyMass(Rigidbody2D* rb) {
  rb->mass_dirty_ = false;
  b2Body* b = rb->body_;
  if (!b || b->GetType() != b2_dynamicBody) return;
  // Box2D spreads a density of 1 over the solid shapes; keep that distribution and scale it to the mass.
  b->ResetMassData();
  b2MassData md;
  b->GetMassData(&md);
  // Box2D turns a mass of zero or less into 1, so the floor keeps a mass of 0 very light instead
  // of making it 1.
  const float m = std::isfinite(rb->mass) ? std::max(rb->mass, 1e-4f) : 1.0f;
  const float c2 = b2Dot(md.center, md.center);
  float inertia;
  if (md.mass > 0) {
    // Box2D gives and takes inertia about the body's origin, so the part due to the centre's
    // distance is removed, the rest scaled, and the part added back for the new mass. A 1 by 1 box
    // centred at (1, 0) has mass 1 and inertia 1/6 + 1; for mass 3 this gives 1/6 * 3 + 3 = 3.5.
    inertia = (md.I - md.mass * c2) * (m / md.mass) + m * c2;
  } else {
    md.center.SetZero();
    inertia = 0.5f * m * 0.25f;  // as a disc of radius 0.5
  }
  md.mass = m;
  md.I = inertia;
  b->SetMassData(&md);
}

// Runs before the step. Field changes go first, then a pose moved by code, then pending move
// requests, so a move is measured from the new pose.
void Physics2D::SyncBodyFromTransform(Rigidbody2D* rb, float dt) {
  b2Body* b = rb->body_;
  if (!b) return;
  ApplyBodyFields(rb);
  const WorldPose wp = ComputeWorldPose(rb->transform());
  rb->depth_ = wp.depth;
  const bool moved = wp.position != rb->synced_position_;
  const bool turned = wp.rotation != rb->synced_rotation_;
  if (moved || turned) {
    if (IsFinite(wp.position) && std::isfinite(wp.rotation)) {
      // The half that did not change is taken from the body, not from the transform, so turning an
      // object does not disturb its position through rounding.
      const b2Vec2 p = moved ? ToB2(wp.position) : b->GetPosition();
      const float a = turned ? NearestAngle(wp.rotation, b->GetAngle()) : b->GetAngle();
      b->SetTransform(p, a);
      WakeAfterMove(b);
      // Recorded as written, so WriteBackBodies leaves the transform alone unless the step moves
      // the body further.
      rb->written_position_ = FromB2(p);
      rb->written_angle_ = a;
    } else if (IsFinite(rb->synced_position_)) {
      Log::Error(Describe(rb, "Rigidbody2D") + ": its transform was moved to a position that is not a number; the body stays where it was");
    }
    // Recorded even when it is not finite. NaN differs from itself, so this branch runs again at
    // each sync, but the finite test on the old record keeps the error from repeating.
    rb->synced_position_ = wp.position;
    rb->synced_rotation_ = wp.rotation;
  }
  if (b->GetType() == b2_staticBody) {
    rb->move_position_ = rb->move_rotation_ = false;
    return;
  }
  // The move becomes a velocity that covers the distance in one step: 0.3 units with dt 0.02 gives
  // 15 units per second. The body's own velocity is saved and put back by WriteBackBodies.
  if (rb->move_position_) {
    Vector2 delta = rb->move_target_ - FromB2(b->GetPosition());
    // With Box2D's default limit of 2 units per step, moves longer than 1.8 jump.
    // written_position_ is left as it was, so the write-back notices the jump and passes it to the
    // transform.
    if (delta.Length() > 0.9f * b2_maxTranslation) {
      // Box2D caps the travel of one step; a longer move can only be a jump (standing still this step).
      b->SetTransform(ToB2(rb->move_target_), b->GetAngle());
      delta = {};
    }
    rb->saved_velocity_ = FromB2(b->GetLinearVelocity());
    b->SetLinearVelocity(ToB2(delta / dt));
    b->SetAwake(true);
  }
  if (rb->move_rotation_) {
    rb->saved_angular_velocity_ = b->GetAngularVelocity();
    const float current = b->GetAngle();
    b->SetAngularVelocity((NearestAngle(rb->move_angle_, current) - current) / dt);
    b->SetAwake(true);
  }
}

// Reads the pose back from the transform instead of copying the body's. Conversion through parents
// can round, and the exact comparison at the next sync would take that for a move by code.
void Physics2D::RecordSyncedPose(Rigidbody2D* rb) {
  const WorldPose wp = ComputeWorldPose(rb->transform());
  rb->synced_position_ = wp.position;
  rb->synced_rotation_ = wp.rotation;
  rb->depth_ = wp.depth;
}

void Physics2D::WriteBackBodies() {
  int max_depth = 0;
  for (Rigidbody2D* rb : bodies_) {
    b2Body* b = rb->body_;
    // Puts back the velocity that the move request replaced; otherwise the body would keep gliding
    // at the speed of the move.
    if (rb->move_position_) b->SetLinearVelocity(ToB2(rb->saved_velocity_));
    if (rb->move_rotation_) b->SetAngularVelocity(rb->saved_angular_velocity_);
    rb->move_position_ = rb->move_rotation_ = false;
    if (b->GetType() != b2_staticBody) max_depth = std::max(max_depth, rb->depth_);
  }
  // Parents before children, so a child's world pose is converted against its parent's new pose.
  bool wrote = false;
  for (int d = 0; d <= max_depth; ++d) {
    for (Rigidbody2D* rb : bodies_) {
      b2Body* b = rb->body_;
      if (rb->depth_ != d || b->GetType() == b2_staticBody) continue;
      const Vector2 p = FromB2(b->GetPosition());
      const float a = b->GetAngle();
      Transform& t = rb->transform();
      // An exact test, so a resting or sleeping body does not touch its transform and no rounding
      // builds up there.
      if (p != rb->written_position_) {
        t.SetPosition(Vector3{p.x, p.y, t.position().z});
        rb->written_position_ = p;
        wrote = true;
      }
      if (a != rb->written_angle_) {
        t.SetRotation(a * kRadToDeg);
        rb->written_angle_ = a;
        wrote = true;
      }
    }
  }
  if (!wrote) return;
  // Done after all the writes, because writing a parent also changes the world poses of bodies
  // below it, including ones not written themselves.
  for (Rigidbody2D* rb : bodies_) RecordSyncedPose(rb);
}

// A null pointer leaves that half as it is. Both values are checked before anything is written, so
// a bad rotation also rejects a good position. Without a body just the transform changes, and
// AddBody picks the pose up from there.
void Physics2D::TeleportBody(Rigidbody2D* rb, const Vector2* position, const float* degrees) {
  if ((position && !IsFinite(*position)) || (degrees && !std::isfinite(*degrees))) {
    Log::Error(Describe(rb, "Rigidbody2D") + ": a position or rotation that is not a number was ignored");
    return;
  }
  Transform& t = rb->transform();
  if (position) t.SetPosition(Vector3{position->x, position->y, t.position().z});
  if (degrees) t.SetRotation(*degrees);
  b2Body* b = rb->body_;
  if (!b) return;
  const b2Vec2 p = position ? ToB2(*position) : b->GetPosition();
  const float a = degrees ? *degrees * kDegToRad : b->GetAngle();
  b->SetTransform(p, a);
  WakeAfterMove(b);
  rb->written_position_ = FromB2(p);
  rb->written_angle_ = a;
  RecordSyncedPose(rb);
}

// ---------------------------------------------------------------- colliders

void Physics2D::AddCollider(Collider2D* c) {
  if (c->in_world_) return;
  c->in_world_ = true;
  // A new generation makes pair and contact records from an earlier stay in the world fail
  // IsValid, so a collider that left and came back gets no callbacks meant for its former stay.
  ++c->join_generation_;
  c->world_index_ = colliders_.size();
  colliders_.push_back(c);
  AttachCollider(c);
}

void Physics2D::RemoveCollider(Collider2D* c) {
  if (!c->in_world_) return;
  // Cleared first, so a nested removal from a callback returns at once and IsValid already rejects
  // this collider.
  c->in_world_ = false;
  DetachCollider(c);
  const size_t i = c->world_index_;
  if (i < colliders_.size() && colliders_[i] == c) {
    colliders_[i] = colliders_.back();
    colliders_[i]->world_index_ = i;
    colliders_.pop_back();
  }
  // Comes last because it runs user code through the exit callbacks; by now the collider list and
  // the Box2D side are consistent again.
  DropPairsOf(c);
}

// Starts at the collider's own object and climbs. Rigidbodies without a Box2D body, such as ones
// that have left the world, are passed over in favour of one higher up.
Rigidbody2D* Physics2D::FindAttachTarget(const Collider2D* c, const Rigidbody2D* ignore) const {
  for (const Transform* t = &c->transform(); t; t = t->parent()) {
    for (const auto& comp : t->gameObject()->components()) {
      auto* rb = dynamic_cast<Rigidbody2D*>(comp.get());
      if (rb && rb != ignore && rb->body_) return rb;
    }
  }
  return nullptr;
}

// Returns false when frame_rb is no longer above the collider. The signature and self_pose are
// filled in even then, but out is not. A null frame_rb means the collider's own space.
bool Physics2D::DescribeCollider(const Collider2D* c, const Rigidbody2D* frame_rb, ColliderShape& out,
                                 uint64_t& signature, WorldPose& self_pose) const {
  // One walk up the chain gives: the shape's centre in the frame's space (the body's object, or the
  // collider's own), its angle there, the collider's and the frame's lossy scales, the collider's world
  // pose and a signature of its parents.
  const Transform* self = &c->transform();
  const Transform* frame = frame_rb ? &frame_rb->transform() : self;
  bool below_frame = self != frame;
  Vector2 centre = c->offset;
  float sub_rotation = 0;
  if (below_frame) {
    centre = ApplyLocal(*self, centre);
    sub_rotation = self->localRotation();
  }
  Vector2 lossy = self->localScale();
  Vector2 lossy_frame = below_frame ? Vector2{1, 1} : self->localScale();
  const Vector3 local = self->localPosition();
  Vector2 origin = local.xy();
  float z = local.z;
  float rotation = self->localRotation();
  uint64_t sig = 0x51ed270b27f0c3a1ull;
  int depth = 0;
  for (const Transform* t = self->parent(); t; t = t->parent()) {
    sig = MixSignature(sig, t);
    const Vector2 s = t->localScale();
    if (below_frame) {
      // The body already carries the frame's position and rotation, so just its scale is taken
      // here; from this parent upwards scales go into lossy_frame.
      if (t == frame) {
        below_frame = false;
        lossy_frame = s;
      } else {
        centre = ApplyLocal(*t, centre);
        sub_rotation += t->localRotation();
      }
    } else {
      lossy_frame = {lossy_frame.x * s.x, lossy_frame.y * s.y};
    }
    origin = ApplyLocal(*t, origin);
    z += t->localPosition().z;
    rotation += t->localRotation();
    lossy = {lossy.x * s.x, lossy.y * s.y};
    ++depth;
  }
  signature = sig;
  self_pose.position = origin;
  self_pose.rotation = NormalizeDegrees(rotation);
  self_pose.z = z;
  self_pose.depth = depth;
  if (below_frame) return false;  // the frame is not an ancestor any more
  // Sizes use the absolute scale while the centre below keeps the sign, so a mirrored object moves
  // its shape to the other side without a negative size.
  c->DescribeShape({std::fabs(lossy.x), std::fabs(lossy.y)}, out);
  // Box2D bodies have no scale, so it is baked into the shape. On the body's own object with scale
  // 2 under a parent of scale 3, an offset of 0.5 becomes 6 * 0.5 = 3.
  out.center = {lossy_frame.x * centre.x, lossy_frame.y * centre.y};
  out.angle_rad = sub_rotation * kDegToRad;
  out.sensor = c->is_trigger;
  out.friction = c->friction;
  out.bounciness = c->bounciness;
  return true;
}

void Physics2D::AttachCollider(Collider2D* c) {
  Rigidbody2D* rb = FindAttachTarget(c, nullptr);
  ColliderShape shape;
  uint64_t sig = 0;
  WorldPose self;
  // The result needs no check: rb was found by climbing this same chain, or is null.
  DescribeCollider(c, rb, shape, sig, self);
  c->attached_ = rb;
  c->chain_signature_ = sig;
  if (rb) {
    c->body_ = rb->body_;
    rb->colliders_.push_back(c);
  } else {
    b2BodyDef d;
    d.type = b2_staticBody;
    if (IsFinite(self.position) && std::isfinite(self.rotation)) {
      d.position = ToB2(self.position);
      d.angle = self.rotation * kDegToRad;
    }
    c->own_body_ = world_->CreateBody(&d);
    c->body_ = c->own_body_;
    c->synced_position_ = self.position;
    c->synced_rotation_ = self.rotation;
  }
  BuildFixture(c, shape);
  if (rb) ApplyMass(rb);
}

// Undoes AttachCollider but leaves in_world_ and the trigger pairs alone, so a collider can change
// bodies without sending exits and enters. The former body's mass is just marked dirty.
void Physics2D::DetachCollider(Collider2D* c) {
  if (c->fixture_ && c->body_) c->body_->DestroyFixture(c->fixture_);
  c->fixture_ = nullptr;
  if (Rigidbody2D* rb = c->attached_) {
    auto& list = rb->colliders_;
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
    rb->mass_dirty_ = true;
  }
  c->attached_ = nullptr;
  if (c->own_body_) world_->DestroyBody(c->own_body_);
  c->own_body_ = nullptr;
  c->body_ = nullptr;
}

void Physics2D::BuildFixture(Collider2D* c, const ColliderShape& shape) {
  if (c->fixture_) {
    c->body_->DestroyFixture(c->fixture_);
    c->fixture_ = nullptr;
  }
  // Recorded before the shape is tested, so that SyncCollider compares against the last attempt,
  // usable or not.
  c->applied_ = shape;
  if (c->attached_) c->attached_->mass_dirty_ = true;
  if (!IsUsableShape(shape)) {
    if (!c->reported_bad_shape_) {
      Log::Error(Describe(c, "A collider") + ": its size or offset is not a number; it takes no part in physics until it is fixed");
    }
    c->reported_bad_shape_ = true;
    return;
  }
  c->reported_bad_shape_ = false;
  b2CircleShape circle;
  b2PolygonShape box;
  b2FixtureDef fd;
  // circle and box are locals that may lend their storage to the definition; CreateFixture clones
  // the shape, so they need not outlive this call.
  fd.shape = MakeB2Shape(shape, circle, box);
  fd.isSensor = shape.sensor;
  fd.density = shape.sensor ? 0.0f : 1.0f;  // triggers add no mass
  fd.friction = std::isfinite(shape.friction) ? std::max(0.0f, shape.friction) : 0.0f;
  fd.restitution = std::isfinite(shape.bounciness) ? std::clamp(shape.bounciness, 0.0f, 1.0f) : 0.0f;
  // Contacts and overlap queries find the collider through this pointer, so the fixture must be
  // gone before the collider is destroyed.
  fd.userData.pointer = reinterpret_cast<uintptr_t>(c);
  c->fixture_ = c->body_->CreateFixture(&fd);
}

void Physics2D::SyncCollider(Collider2D* c) {
  if (!c->in_world_) return;
  if (!c->body_) {
    AttachCollider(c);
    return;
  }
  ColliderShape shape;
  uint64_t sig = 0;
  WorldPose self;
  const bool framed = DescribeCollider(c, c->attached_, shape, sig, self);
  if (!framed || sig != c->chain_signature_) {
    // Re-parented: ride on whatever body is nearest now.
    if (!framed || FindAttachTarget(c, nullptr) != c->attached_) {
      DetachCollider(c);
      AttachCollider(c);
      return;
    }
    c->chain_signature_ = sig;
  }
  // The shape is described in the body's space, so this also catches a child moved against its
  // body and a changed scale further up.
  if (!(shape == c->applied_)) BuildFixture(c, shape);
  b2Body* own = c->own_body_;
  // Riders stop here, since their body carries them. What follows moves the static body of a
  // collider that has none above it.
  if (!own) return;
  if (self.position == c->synced_position_ && self.rotation == c->synced_rotation_) return;
  if (IsFinite(self.position) && std::isfinite(self.rotation)) {
    own->SetTransform(ToB2(self.position), NearestAngle(self.rotation, own->GetAngle()));
    WakeAfterMove(own);
  }
  c->synced_position_ = self.position;
  c->synced_rotation_ = self.rotation;
}

// The shape comes out in the space of the returned body pose. That pose is read from the
// transforms, not from Box2D, so moves made by code since the last sync count.
bool Physics2D::ComputeWorldShape(const Collider2D* c, ColliderShape& out, Vector2& body_position,
                                  float& body_angle) const {
  const Rigidbody2D* frame = c->in_world_ ? c->attached_ : nullptr;
  uint64_t sig = 0;
  WorldPose self;
  if (!DescribeCollider(c, frame, out, sig, self)) return false;
  if (frame) {
    const WorldPose fp = ComputeWorldPose(frame->transform());
    body_position = fp.position;
    body_angle = fp.rotation * kDegToRad;
  } else {
    body_position = self.position;
    body_angle = self.rotation * kDegToRad;
  }
  return IsUsableShape(out) && IsFinite(body_position) && std::isfinite(body_angle);
}

}  // namespace engine
