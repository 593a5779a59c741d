/*
 * Owns the Box2D world and runs it for the components registered with it. Each step carries
 * transforms and settings into Box2D, advances it, writes the poses back, finds trigger overlaps
 * and only then calls user code. Components hold raw pointers to Box2D objects, so they must be
 * detached before the world is replaced. Queries read the fixtures and the trigger pairs kept
 * between steps.
 */
#include "engine/physics/Physics2D.h"

#include <algorithm>

#include <box2d/box2d.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/PhysicsListener.h"
#include "engine/physics/PoseMath.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

namespace {
constexpr int kDefaultVelocityIterations = 8;
constexpr int kDefaultPositionIterations = 3;
}  // namespace

Physics2D& Physics2D::Get() {
  static Physics2D p;
  return p;
}

// The listener has to exist before CreateBox2DWorld hands it to the new world. The reserved sizes
// are starting capacities, not limits.
Physics2D::Physics2D() : listener_(std::make_unique<Listener>(*this)) {
  bodies_.reserve(256);
  colliders_.reserve(512);
  hinges_.reserve(32);
  pairs_.reserve(256);
  found_.reserve(256);
  previous_.reserve(256);
  enters_.reserve(64);
  stays_.reserve(256);
  exits_.reserve(64);
  contacts_.reserve(64);
  contacts_dispatch_.reserve(64);
  candidates_.reserve(64);
  CreateBox2DWorld();
}

// Components still alive at exit never touch the world again (their destructors are trivial), so
// tearing down Box2D here needs no bookkeeping.
Physics2D::~Physics2D() = default;

void Physics2D::Install() { World::Get().AddSystem(&Get()); }

// Leaves the system list first, so no step can reach the world while it is replaced. Gravity and
// iteration counts survive, unlike in OnWorldReset.
void Physics2D::Uninstall() {
  Physics2D& p = Get();
  World::Get().RemoveSystem(&p);
  p.ResetWorld();
}

bool Physics2D::IsInstalled() {
  const auto& systems = World::Get().systems();
  return std::find(systems.begin(), systems.end(), &Get()) != systems.end();
}

void Physics2D::CreateBox2DWorld() {
  world_ = std::make_unique<b2World>(ToB2(gravity_));
  world_->SetContactListener(listener_.get());
  world_->SetContactFilter(listener_.get());
  world_->SetDestructionListener(listener_.get());
  b2BodyDef ground;
  ground.type = b2_staticBody;
  ground_ = world_->CreateBody(&ground);
}

// Clears pointers without destroying anything in Box2D, as the bodies, fixtures and joints go with
// the world. The components are visited before the lists that name them are emptied.
void Physics2D::DetachEverything() {
  for (Rigidbody2D* rb : bodies_) {
    rb->body_ = nullptr;
    rb->colliders_.clear();
    rb->move_position_ = rb->move_rotation_ = false;
  }
  for (Collider2D* c : colliders_) {
    c->in_world_ = false;
    c->attached_ = nullptr;
    c->body_ = nullptr;
    c->own_body_ = nullptr;
    c->fixture_ = nullptr;
  }
  for (HingeJoint2D* h : hinges_) {
    h->joint_ = nullptr;
    h->registered_ = false;
  }
  bodies_.clear();
  colliders_.clear();
  hinges_.clear();
  pairs_.clear();
  found_.clear();
  previous_.clear();
  enters_.clear();
  stays_.clear();
  exits_.clear();
  contacts_.clear();
  contacts_dispatch_.clear();
}

void Physics2D::ResetWorld() {
  DetachEverything();
  world_.reset();
  ground_ = nullptr;
  CreateBox2DWorld();
}

void Physics2D::OnWorldReset() {
  // Every object is about to go: drop them all without callbacks, and start again from the defaults.
  gravity_ = {};
  velocity_iterations_ = kDefaultVelocityIterations;
  position_iterations_ = kDefaultPositionIterations;
  // Comes last because CreateBox2DWorld reads gravity_, which must be back at its default by then.
  ResetWorld();
}

Vector2 Physics2D::gravity() const { return gravity_; }

void Physics2D::SetGravity(Vector2 g) {
  if (!IsFinite(g)) {
    Log::Error("Physics2D: gravity must be finite; it stays as it was");
    return;
  }
  gravity_ = g;
  world_->SetGravity(ToB2(g));
  // Box2D leaves sleeping bodies asleep; under a new pull they should feel it.
  for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) {
    // Gravity moves only dynamic bodies, so static and kinematic ones are left alone.
    if (b->GetType() == b2_dynamicBody) b->SetAwake(true);
  }
}

void Physics2D::SetIterations(int velocity, int position) {
  // Values below 1 are raised to 1, so 0 gives one iteration.
  velocity_iterations_ = std::max(1, velocity);
  position_iterations_ = std::max(1, position);
}

// ---------------------------------------------------------------- the step

void Physics2D::PhysicsStep(float dt) {
  // Written as a negation so that NaN is turned away along with zero and negative steps.
  if (!(dt > 0)) return;

  // Nothing below runs user code until the dispatch, so the lists stay as they are.
  for (Rigidbody2D* rb : bodies_) SyncBodyFromTransform(rb, dt);
  for (size_t i = 0; i < colliders_.size(); ++i) SyncCollider(colliders_[i]);
  // Mass waits for the colliders, so that ApplyMass sees this step's shapes; hinges follow once
  // the bodies are ready.
  for (Rigidbody2D* rb : bodies_) {
    if (rb->mass_dirty_) ApplyMass(rb);
  }
  for (HingeJoint2D* h : hinges_) SyncHinge(h);

  // Contacts of an earlier step must not be dispatched again.
  contacts_.clear();
  // True only while Box2D is inside Step, when its world is locked and bodies cannot be created or
  // destroyed.
  stepping_ = true;
  world_->Step(dt, velocity_iterations_, position_iterations_);
  stepping_ = false;

  // Transforms are written back first, so callbacks see the poses this step produced.
  WriteBackBodies();
  FindTriggerOverlaps();
  DispatchCallbacks();
}

// ---------------------------------------------------------------- queries

Collider2D* Physics2D::OverlapPoint(Vector2 p) const {
  Collider2D* best = nullptr;
  for (Collider2D* c : colliders_) {
    if (!c->fixture_ || !c->body_->IsEnabled()) continue;
    // The earliest-made collider wins whatever the list order: of serials 7 and 3 under the point,
    // 3 is returned. Later ones skip the shape test.
    if (best && best->serial_ < c->serial_) continue;
    if (c->fixture_->TestPoint(ToB2(p))) best = c;
  }
  return best;
}

bool Physics2D::IsTouching(const Collider2D* a, const Collider2D* b) const {
  if (!a || !b || a == b || !a->fixture_ || !b->fixture_) return false;
  if (a->fixture_->IsSensor() || b->fixture_->IsSensor()) {
    // Sensors have no touching contacts in Box2D's manifold sense, so the recorded pairs answer.
    // They are keyed with the lower serial first: 9 and 4 are looked up as (4, 9).
    const uint64_t sa = std::min(a->serial_, b->serial_), sb = std::max(a->serial_, b->serial_);
    auto it = std::find_if(pairs_.begin(), pairs_.end(), [&](const PairRecord& p) { return p.sa == sa && p.sb == sb; });
    return it != pairs_.end();
  }
  // The list covers the whole body and includes contacts whose boxes merely overlap, so both the
  // touching state and the exact fixtures are tested, in either order.
  for (const b2ContactEdge* e = a->body_->GetContactList(); e; e = e->next) {
    const b2Contact* ct = e->contact;
    if (!ct->IsTouching()) continue;
    const b2Fixture* fa = ct->GetFixtureA();
    const b2Fixture* fb = ct->GetFixtureB();
    if ((fa == a->fixture_ && fb == b->fixture_) || (fa == b->fixture_ && fb == a->fixture_)) return true;
  }
  return false;
}

}  // namespace engine
