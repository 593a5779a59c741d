#pragma once
/// A 2D physics body on its object. It joins the physics world in OnEnable (taking every collider on its
/// object and on descendants that have no nearer body) and leaves it in OnDisable/OnDestroy. Its pose is
/// the object's world pose: code that moves the transform moves the body at the next physics step, and the
/// step writes dynamic and kinematic bodies' poses back into the transform (converted to local space for
/// children).
///
/// Fields are scene data; changes made at run time take effect at the next physics step (the Set...
/// methods take effect at once). Units: world units, seconds, degrees.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"

class b2Body;

namespace engine {

class Collider2D;

class Rigidbody2D : public Component {
 public:
  // ---- scene data
  BodyType2D body_type = BodyType2D::Dynamic;
  bool simulated = true;               ///< false takes the body and its colliders out of the simulation
  float mass = 1;                      ///< dynamic bodies only; spread over the solid colliders' shapes
  float linear_drag = 0;
  float angular_drag = 0.05f;
  float gravity_scale = 1;
  bool freeze_rotation = false;
  RigidbodySleepMode2D sleep_mode = RigidbodySleepMode2D::StartAwake;
  CollisionDetectionMode2D collision_detection_mode = CollisionDetectionMode2D::Discrete;

  /// Linear velocity in world units per second.
  Vector2 velocity() const;
  void SetVelocity(Vector2 v);
  /// Angular velocity in degrees per second, counter-clockwise.
  float angularVelocity() const;
  void SetAngularVelocity(float degrees_per_second);

  bool isKinematic() const { return body_type == BodyType2D::Kinematic; }
  /// Switches between kinematic and dynamic at once.
  void SetIsKinematic(bool kinematic);
  /// Changes the body type at once.
  void SetBodyType(BodyType2D type);

  /// World position of the body. A transform moved by code reaches the body at the next physics step;
  /// until then this reads the body's own position.
  Vector2 position() const;
  /// Teleports body and transform at once.
  void SetPosition(Vector2 world);
  /// World rotation in degrees (continuous, not wrapped: a body that turned twice reads 720).
  float rotation() const;
  /// Turns body and transform at once.
  void SetRotation(float degrees);
  /// Moves the body to the world position over the next physics step (through its velocity, so it pushes
  /// what is in the way); its own velocity is kept for the steps after.
  void MovePosition(Vector2 world);
  /// Turns the body to the world angle over the next physics step (shortest way).
  void MoveRotation(float degrees);

  /// Dynamic bodies only; ignored on others and out of the world.
  void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

  bool IsAwake() const;
  bool IsSleeping() const { return !IsAwake(); }
  void WakeUp();
  void Sleep();

  /// True while the body is in the physics world (enabled on an active object).
  bool isInWorld() const { return body_ != nullptr; }
  /// The colliders riding on this body now, in the order they joined.
  const std::vector<Collider2D*>& attachedColliders() const { return colliders_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class Physics2D;
  struct Applied {
    BodyType2D type = BodyType2D::Dynamic;
    bool simulated = true;
    float mass = 1, linear_drag = 0, angular_drag = 0, gravity_scale = 1;
    bool freeze_rotation = false;
    RigidbodySleepMode2D sleep_mode = RigidbodySleepMode2D::StartAwake;
    CollisionDetectionMode2D detection = CollisionDetectionMode2D::Discrete;
  };
  b2Body* body_ = nullptr;
  size_t world_index_ = 0;
  std::vector<Collider2D*> colliders_;
  Applied applied_{};
  bool mass_dirty_ = false;
  // Velocities kept while out of the world, handed to the body when it joins.
  Vector2 velocity_cache_{};
  float angular_velocity_cache_ = 0;
  // The transform pose last written into or read from the body (world), to tell code moves apart.
  Vector2 synced_position_{};
  float synced_rotation_ = 0;
  // The body pose last written into the transform, so resting bodies leave their transform untouched.
  Vector2 written_position_{};
  float written_angle_ = 0;
  int depth_ = 0;
  bool move_position_ = false, move_rotation_ = false;
  Vector2 move_target_{};
  float move_angle_ = 0;
  Vector2 saved_velocity_{};
  float saved_angular_velocity_ = 0;
};

}  // namespace engine
