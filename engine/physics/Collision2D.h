#pragma once
/// What a component receives in OnCollisionEnter2D: the solid contact that has just begun, seen from the
/// receiving side. As in the game's original engine, `collider()` is the OTHER collider and
/// `otherCollider()` the receiver's own one.
///
/// Valid only during the callback: keep what you need (a Ref, a tag), not the struct.
#include "engine/core/Math.h"

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;

/// One point of a contact manifold, in world units.
struct ContactPoint2D {
  Vector2 point{};
  Vector2 normal{};        ///< unit vector pointing from the receiver's collider towards the other one
  float separation = 0;    ///< negative while the shapes overlap
};

struct Collision2D {
 public:
  static constexpr int kMaxContacts = 2;

  /// The other collider (the one that hit the receiver).
  Collider2D* collider() const { return collider_; }
  /// The receiver's own collider.
  Collider2D* otherCollider() const { return other_collider_; }
  /// The other collider's body, or nullptr when it has none (a solid without a Rigidbody2D).
  Rigidbody2D* rigidbody() const { return rigidbody_; }
  /// The receiver's body, or nullptr.
  Rigidbody2D* otherRigidbody() const { return other_rigidbody_; }
  /// The other side's object: the object of its Rigidbody2D when it has one, else the collider's own.
  GameObject* gameObject() const { return game_object_; }
  /// The other body's velocity minus the receiver's, at the moment of first touch (units per second).
  Vector2 relativeVelocity() const { return relative_velocity_; }
  int contactCount() const { return contact_count_; }
  /// Contact i, 0 <= i < contactCount(); out-of-range indices give an empty point.
  ContactPoint2D GetContact(int i) const { return i >= 0 && i < contact_count_ ? contacts_[i] : ContactPoint2D{}; }

 private:
  friend class Physics2D;
  Collider2D* collider_ = nullptr;
  Collider2D* other_collider_ = nullptr;
  Rigidbody2D* rigidbody_ = nullptr;
  Rigidbody2D* other_rigidbody_ = nullptr;
  GameObject* game_object_ = nullptr;
  Vector2 relative_velocity_{};
  int contact_count_ = 0;
  ContactPoint2D contacts_[kMaxContacts];
};

}  // namespace engine
