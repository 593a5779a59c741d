// Trigger overlaps and the dispatch of every physics callback.
//
// Box2D only forms sensor contacts when one body is dynamic, but rooms need reports between areas and
// objects that code moves (kinematic bodies, colliders without a body). So sensors are kept out of Box2D's
// contact pipeline and, after each step, every trigger asks the broadphase for what its box touches and
// tests the shapes exactly. Pairs are keyed by the colliders' creation serials, which also gives the
// dispatch its deterministic order.
#include <algorithm>

#include <box2d/box2d.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsListener.h"
#include "engine/physics/PoseMath.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

namespace {

Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

bool KeyLess(uint64_t a1, uint64_t b1, uint64_t a2, uint64_t b2) { return a1 < a2 || (a1 == a2 && b1 < b2); }

class CandidateQuery final : public b2QueryCallback {
 public:
  explicit CandidateQuery(std::vector<b2Fixture*>& out) : out_(out) {}
  bool ReportFixture(b2Fixture* f) override {
    out_.push_back(f);
    return true;
  }

 private:
  std::vector<b2Fixture*>& out_;
};

enum TriggerKind { kEnter, kStay, kExit };

}  // namespace

// ---------------------------------------------------------------- inside Box2D (locked)

bool Physics2D::Listener::ShouldCollide(b2Fixture* a, b2Fixture* b) {
  // Triggers are the world's own business (see above); they never push and never form Box2D contacts.
  if (a->IsSensor() || b->IsSensor()) return false;
  return b2ContactFilter::ShouldCollide(a, b);
}

void Physics2D::Listener::BeginContact(b2Contact* contact) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  Collider2D* ca = ColliderOf(fa);
  Collider2D* cb = ColliderOf(fb);
  if (!ca || !cb) return;
  b2WorldManifold wm;
  contact->GetWorldManifold(&wm);
  PendingContact pc;
  const bool swap = cb->creationSerial() < ca->creationSerial();
  if (swap) {
    std::swap(ca, cb);
    std::swap(fa, fb);
  }
  pc.pair.a = ca;
  pc.pair.b = cb;
  pc.pair.sa = ca->creationSerial();
  pc.pair.sb = cb->creationSerial();
  pc.pair.gen_a = ca->join_generation_;
  pc.pair.gen_b = cb->join_generation_;
  pc.velocity_a = FromB2(fa->GetBody()->GetLinearVelocity());
  pc.velocity_b = FromB2(fb->GetBody()->GetLinearVelocity());
  pc.normal = swap ? -FromB2(wm.normal) : FromB2(wm.normal);
  pc.count = std::min(contact->GetManifold()->pointCount, 2);
  for (int i = 0; i < pc.count; ++i) {
    pc.points[i] = FromB2(wm.points[i]);
    pc.separations[i] = wm.separations[i];
  }
  physics_.contacts_.push_back(pc);
}

void Physics2D::Listener::SayGoodbye(b2Joint* joint) {
  if (auto* h = reinterpret_cast<HingeJoint2D*>(joint->GetUserData().pointer)) {
    if (reinterpret_cast<b2Joint*>(h->joint_) == joint) h->joint_ = nullptr;
  }
}

void Physics2D::Listener::SayGoodbye(b2Fixture* fixture) {
  if (Collider2D* c = ColliderOf(fixture)) {
    if (c->fixture_ == fixture) c->fixture_ = nullptr;
  }
}

// ---------------------------------------------------------------- overlaps

void Physics2D::FindTriggerOverlaps() {
  found_.clear();
  CandidateQuery query(candidates_);
  for (Collider2D* c : colliders_) {
    b2Fixture* fc = c->fixture_;
    if (!fc || !fc->IsSensor() || !c->body_->IsEnabled()) continue;
    const b2Transform& xc = c->body_->GetTransform();
    b2AABB box;
    fc->GetShape()->ComputeAABB(&box, xc, 0);
    candidates_.clear();
    world_->QueryAABB(&query, box);
    for (b2Fixture* fo : candidates_) {
      Collider2D* o = ColliderOf(fo);
      if (!o || o == c || !o->in_world_) continue;
      if (fo->GetBody() == c->body_ || o->gameObject() == c->gameObject()) continue;
      // Two triggers find each other; the older one reports the pair.
      if (fo->IsSensor() && o->serial_ < c->serial_) continue;
      if (!b2TestOverlap(fc->GetShape(), 0, fo->GetShape(), 0, xc, fo->GetBody()->GetTransform())) continue;
      PairRecord p;
      Collider2D* lo = c->serial_ < o->serial_ ? c : o;
      Collider2D* hi = lo == c ? o : c;
      p.a = lo;
      p.b = hi;
      p.sa = lo->serial_;
      p.sb = hi->serial_;
      p.gen_a = lo->join_generation_;
      p.gen_b = hi->join_generation_;
      found_.push_back(p);
    }
  }
  std::sort(found_.begin(), found_.end(),
            [](const PairRecord& x, const PairRecord& y) { return KeyLess(x.sa, x.sb, y.sa, y.sb); });

  // Merge with the pairs of the last step: new ones enter, common ones stay, missing ones exit.
  previous_.swap(pairs_);
  pairs_.clear();
  enters_.clear();
  stays_.clear();
  exits_.clear();
  size_t i = 0, j = 0;
  while (i < previous_.size() || j < found_.size()) {
    if (j == found_.size() || (i < previous_.size() && KeyLess(previous_[i].sa, previous_[i].sb, found_[j].sa, found_[j].sb))) {
      exits_.push_back(previous_[i++]);
    } else if (i == previous_.size() || KeyLess(found_[j].sa, found_[j].sb, previous_[i].sa, previous_[i].sb)) {
      PairRecord p = found_[j++];
      p.entered_a = p.entered_b = false;
      pairs_.push_back(p);
      enters_.push_back(p);
    } else {
      pairs_.push_back(previous_[i]);  // keeps its entered flags
      stays_.push_back(previous_[i]);
      ++i;
      ++j;
    }
  }
}

Physics2D::PairRecord* Physics2D::FindPair(uint64_t sa, uint64_t sb) {
  auto it = std::lower_bound(pairs_.begin(), pairs_.end(), sa, [sb](const PairRecord& p, uint64_t a) {
    return KeyLess(p.sa, p.sb, a, sb);
  });
  if (it == pairs_.end() || it->sa != sa || it->sb != sb) return nullptr;
  return &*it;
}

bool Physics2D::IsValid(const Ref<Collider2D>& r, uint32_t gen) const {
  const Collider2D* c = r.get();
  return c && c->in_world_ && c->join_generation_ == gen;
}

// ---------------------------------------------------------------- dispatch

void Physics2D::SendTrigger(int kind, Collider2D* receiver, Collider2D* other) {
  GameObject* own = receiver->gameObject();
  // Read before the first call: callbacks may detach the receiver or destroy the body's object.
  Ref<GameObject> body_object = receiver->attached_ ? receiver->attached_->gameObject() : nullptr;
  Ref<Collider2D> other_ref = other;
  auto call = [kind, &other_ref](Component* comp) {
    Collider2D* o = other_ref.get();
    if (!o) return;
    switch (kind) {
      case kEnter: comp->OnTriggerEnter2D(o); break;
      case kStay: comp->OnTriggerStay2D(o); break;
      default: comp->OnTriggerExit2D(o); break;
    }
  };
  World& w = World::Get();
  w.SendToComponents(own, call);
  GameObject* body_go = body_object.get();
  if (body_go && body_go != own) w.SendToComponents(body_go, call);
}

void Physics2D::SendCollision(const PendingContact& pc, bool side_a) {
  Collider2D* self = side_a ? pc.pair.a.get() : pc.pair.b.get();
  Collider2D* other = side_a ? pc.pair.b.get() : pc.pair.a.get();
  if (!self || !other) return;
  Collision2D col;
  col.collider_ = other;
  col.other_collider_ = self;
  col.rigidbody_ = other->attached_;
  col.other_rigidbody_ = self->attached_;
  col.game_object_ = other->attached_ ? other->attached_->gameObject() : other->gameObject();
  col.relative_velocity_ = side_a ? pc.velocity_b - pc.velocity_a : pc.velocity_a - pc.velocity_b;
  col.contact_count_ = pc.count;
  for (int i = 0; i < pc.count; ++i) {
    col.contacts_[i].point = pc.points[i];
    col.contacts_[i].normal = side_a ? pc.normal : -pc.normal;
    col.contacts_[i].separation = pc.separations[i];
  }
  GameObject* own = self->gameObject();
  Ref<GameObject> body_object = self->attached_ ? self->attached_->gameObject() : nullptr;
  auto call = [&col](Component* comp) { comp->OnCollisionEnter2D(col); };
  World& w = World::Get();
  w.SendToComponents(own, call);
  GameObject* body_go = body_object.get();
  if (body_go && body_go != own) w.SendToComponents(body_go, call);
}

void Physics2D::DispatchCallbacks() {
  // The lists are this step's copies: callbacks may add or remove colliders (and so edit pairs_) freely.
  // Each side is sent only while both colliders are still the ones that formed the pair.
  for (const PairRecord& p : enters_) {
    PairRecord* live = FindPair(p.sa, p.sb);
    if (!live || !IsValid(p.a, p.gen_a) || !IsValid(p.b, p.gen_b)) continue;
    live->entered_a = true;
    SendTrigger(kEnter, p.a.get(), p.b.get());
    live = FindPair(p.sa, p.sb);
    if (!live || !IsValid(p.a, p.gen_a) || !IsValid(p.b, p.gen_b)) continue;
    live->entered_b = true;
    SendTrigger(kEnter, p.b.get(), p.a.get());
  }
  for (const PairRecord& p : stays_) {
    if (!FindPair(p.sa, p.sb) || !IsValid(p.a, p.gen_a) || !IsValid(p.b, p.gen_b)) continue;
    SendTrigger(kStay, p.a.get(), p.b.get());
    if (!FindPair(p.sa, p.sb) || !IsValid(p.a, p.gen_a) || !IsValid(p.b, p.gen_b)) continue;
    SendTrigger(kStay, p.b.get(), p.a.get());
  }
  // An exit is owed to each side that is still in the world as it was; the collider it names only has to
  // exist (it may have been disabled meanwhile).
  // The flags are read and cleared in place: a collider that leaves the world meanwhile sends its
  // pending exits itself (DropPairsOf), and nothing is sent twice.
  for (size_t i = 0; i < exits_.size(); ++i) {
    if (exits_[i].entered_a) {
      exits_[i].entered_a = false;
      const PairRecord p = exits_[i];
      if (IsValid(p.a, p.gen_a) && p.b.get()) SendTrigger(kExit, p.a.get(), p.b.get());
    }
    if (exits_[i].entered_b) {
      exits_[i].entered_b = false;
      const PairRecord p = exits_[i];
      if (IsValid(p.b, p.gen_b) && p.a.get()) SendTrigger(kExit, p.b.get(), p.a.get());
    }
  }
  enters_.clear();
  stays_.clear();
  exits_.clear();

  contacts_dispatch_.clear();
  contacts_dispatch_.swap(contacts_);
  std::stable_sort(contacts_dispatch_.begin(), contacts_dispatch_.end(),
                   [](const PendingContact& x, const PendingContact& y) {
                     return KeyLess(x.pair.sa, x.pair.sb, y.pair.sa, y.pair.sb);
                   });
  for (size_t i = 0; i < contacts_dispatch_.size(); ++i) {
    const PendingContact& pc = contacts_dispatch_[i];
    // A pair that touched, parted and touched again within one step (Box2D's sub-steps) enters once.
    if (i > 0 && contacts_dispatch_[i - 1].pair.sa == pc.pair.sa && contacts_dispatch_[i - 1].pair.sb == pc.pair.sb) {
      continue;
    }
    if (!IsValid(pc.pair.a, pc.pair.gen_a) || !IsValid(pc.pair.b, pc.pair.gen_b)) continue;
    SendCollision(pc, true);
    if (!IsValid(pc.pair.a, pc.pair.gen_a) || !IsValid(pc.pair.b, pc.pair.gen_b)) continue;
    SendCollision(pc, false);
  }
  contacts_dispatch_.clear();
}

void Physics2D::DropPairsOf(Collider2D* c) {
  // Take the collider's pairs out first: the exits below run user code, which may remove more colliders.
  if (removal_scratch_.size() <= static_cast<size_t>(removal_depth_)) removal_scratch_.emplace_back();
  const size_t level = static_cast<size_t>(removal_depth_);
  removal_scratch_[level].clear();
  const uint64_t s = c->serial_;
  auto keep = std::remove_if(pairs_.begin(), pairs_.end(), [&](const PairRecord& p) {
    if (p.sa != s && p.sb != s) return false;
    removal_scratch_[level].push_back(p);
    return true;
  });
  pairs_.erase(keep, pairs_.end());
  // Pairs that stopped overlapping at this step and whose exits have not gone out yet are owed too; send
  // them now, while the collider they name still exists.
  for (PairRecord& p : exits_) {
    if (p.sa != s && p.sb != s) continue;
    const bool c_is_a = p.sa == s;
    bool& owed = c_is_a ? p.entered_b : p.entered_a;
    (c_is_a ? p.entered_a : p.entered_b) = false;  // the side that leaves hears nothing
    if (!owed) continue;
    owed = false;
    removal_scratch_[level].push_back(p);
    removal_scratch_[level].back().entered_a = removal_scratch_[level].back().entered_b = true;
  }
  ++removal_depth_;
  // Indexed on purpose: a nested removal may grow removal_scratch_ and move this level's buffer.
  for (size_t i = 0; i < removal_scratch_[level].size(); ++i) {
    const PairRecord p = removal_scratch_[level][i];
    const bool c_is_a = p.sa == s;
    const Ref<Collider2D>& other = c_is_a ? p.b : p.a;
    const uint32_t other_gen = c_is_a ? p.gen_b : p.gen_a;
    const bool other_entered = c_is_a ? p.entered_b : p.entered_a;
    if (other_entered && IsValid(other, other_gen)) SendTrigger(kExit, other.get(), c);
  }
  --removal_depth_;
}

}  // namespace engine
