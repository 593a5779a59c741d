#pragma once
/// The 2D physics world: one Box2D world taking part in the frame as a WorldSystem.
///
/// Each physics step (World::FixedStep, after every FixedUpdate):
///  1. transforms moved by code since the last step are written into their bodies (and static colliders);
///     field changes of bodies, colliders and hinges are applied;
///  2. Box2D steps;
///  3. dynamic and kinematic bodies' poses are written back into their transforms;
///  4. callbacks go out, each kind in creation order of the colliders: OnTriggerEnter2D for pairs that
///     began to overlap, OnTriggerStay2D for pairs that overlapped before this step and still do,
///     OnTriggerExit2D for pairs that stopped, then OnCollisionEnter2D for solid contacts that began.
///
/// Trigger pairs: every pair of colliders with at least one trigger, whatever the body types (dynamic,
/// kinematic, static, or no Rigidbody2D at all), except two colliders on the same object or on the same
/// Rigidbody2D. Overlaps are computed by the world itself after each step. Solid contacts follow Box2D:
/// they form only when at least one of the two bodies is dynamic.
///
/// Callbacks may create, move, activate, deactivate and destroy objects and colliders. A collider that
/// leaves the world (disabled, deactivated, destroyed) sends the exits it owes to the other side at once.
/// Box2D is never called back into user code: contacts are buffered and dispatched after the step.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

class b2World;
class b2Body;
class b2Fixture;
class b2Joint;

namespace engine {

class Collider2D;
class Rigidbody2D;
class HingeJoint2D;
struct ColliderShape;
struct WorldPose;

class Physics2D final : public WorldSystem {
 public:
  /// The one physics world (created on first use; components join it even before Install).
  static Physics2D& Get();
  /// Adds the physics world to World::Get()'s systems so frames step it. Safe to call more than once.
  static void Install();
  /// Removes it from the frame and drops every body; components join again when re-enabled.
  static void Uninstall();
  static bool IsInstalled();

  /// Gravity in world units per second squared; (0, 0) by default (the game is seen from above).
  Vector2 gravity() const;
  void SetGravity(Vector2 g);
  int velocityIterations() const { return velocity_iterations_; }
  int positionIterations() const { return position_iterations_; }
  /// Box2D solver iterations per step (8 and 3 by default); values below 1 are raised to 1.
  void SetIterations(int velocity, int position);

  /// The first collider in creation order whose shape contains the world point, or nullptr.
  Collider2D* OverlapPoint(Vector2 world_point) const;
  /// True when the two colliders overlapped at the last step (a trigger pair) or touch (two solids).
  bool IsTouching(const Collider2D* a, const Collider2D* b) const;

  void PhysicsStep(float dt) override;
  /// Drops every body without callbacks and restores the default gravity and iterations.
  void OnWorldReset() override;

  // ---- engine internals (the components of this module) ----
  void AddBody(Rigidbody2D* rb);
  void RemoveBody(Rigidbody2D* rb);
  void AddCollider(Collider2D* c);
  void RemoveCollider(Collider2D* c);
  void AddHinge(HingeJoint2D* h);
  void RemoveHinge(HingeJoint2D* h);
  /// Pushes a body's fields into Box2D now (the Set... methods of Rigidbody2D).
  void ApplyBodyFields(Rigidbody2D* rb);
  /// Writes a body's new pose into its transform and records it as synced.
  void TeleportBody(Rigidbody2D* rb, const Vector2* position, const float* degrees);
  /// The world shape of a collider as it would stand now, with or without a fixture.
  bool ComputeWorldShape(const Collider2D* c, ColliderShape& out, Vector2& body_position, float& body_angle) const;

  ~Physics2D() override;

 private:
  Physics2D();
  class Listener;

  /// A trigger pair (or the two sides of a contact), keyed by the colliders' creation serials. Copies
  /// made for dispatch are checked against ids and join generations before use, because callbacks may
  /// have removed either collider meanwhile.
  struct PairRecord {
    Ref<Collider2D> a, b;     ///< a has the lower creation serial
    uint64_t sa = 0, sb = 0;
    uint32_t gen_a = 0, gen_b = 0;
    bool entered_a = false;   ///< a's side has received OnTriggerEnter2D(b)
    bool entered_b = false;
  };
  struct PendingContact {
    PairRecord pair;
    Vector2 velocity_a{}, velocity_b{};
    Vector2 normal{};  ///< from a towards b
    int count = 0;
    Vector2 points[2]{};
    float separations[2]{};
  };

  void ResetWorld();
  void DetachEverything();
  void CreateBox2DWorld();

  // bodies and colliders
  void AttachCollider(Collider2D* c);
  void DetachCollider(Collider2D* c);
  Rigidbody2D* FindAttachTarget(const Collider2D* c, const Rigidbody2D* ignore) const;
  void BuildFixture(Collider2D* c, const ColliderShape& shape);
  bool DescribeCollider(const Collider2D* c, const Rigidbody2D* frame, ColliderShape& out, uint64_t& signature,
                        WorldPose& self_pose) const;
  void ApplyMass(Rigidbody2D* rb);
  void SyncBodyFromTransform(Rigidbody2D* rb, float dt);
  void SyncCollider(Collider2D* c);
  void WriteBackBodies();
  void RecordSyncedPose(Rigidbody2D* rb);

  // hinges
  void SyncHinge(HingeJoint2D* h);
  void BuildHinge(HingeJoint2D* h);
  void DestroyHinge(HingeJoint2D* h);

  // triggers and contacts
  void FindTriggerOverlaps();
  void DispatchCallbacks();
  void SendTrigger(int kind, Collider2D* receiver, Collider2D* other);
  void SendCollision(const PendingContact& pc, bool side_a);
  bool IsValid(const Ref<Collider2D>& r, uint32_t gen) const;
  PairRecord* FindPair(uint64_t sa, uint64_t sb);
  void DropPairsOf(Collider2D* c);

  std::unique_ptr<b2World> world_;
  std::unique_ptr<Listener> listener_;
  b2Body* ground_ = nullptr;
  Vector2 gravity_{};
  int velocity_iterations_ = 8;
  int position_iterations_ = 3;
  bool stepping_ = false;

  std::vector<Rigidbody2D*> bodies_;
  std::vector<Collider2D*> colliders_;
  std::vector<HingeJoint2D*> hinges_;

  std::vector<PairRecord> pairs_;        ///< overlapping now, sorted by (sa, sb)
  std::vector<PairRecord> found_;        ///< scratch: this step's overlaps
  std::vector<PairRecord> previous_;     ///< scratch: last step's pairs
  std::vector<PairRecord> enters_, stays_, exits_;
  std::vector<PendingContact> contacts_, contacts_dispatch_;
  std::vector<std::vector<PairRecord>> removal_scratch_;  ///< one buffer per nesting level of removals
  int removal_depth_ = 0;
  std::vector<Collider2D*> collider_scratch_;
  std::vector<b2Fixture*> candidates_;
};

}  // namespace engine
