#pragma once
/// The "virtual camera" the game steers: it follows a target with damping, keeps the view inside a
/// confining rectangle, and owns the orthographic size the rendering camera uses. It moves its own object
/// in LateUpdate (after the target moved this frame) and hands its pose to the main camera.
///
/// The active follow camera is the enabled one with the highest priority (the latest enabled on a tie).
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;

class FollowCamera : public Component {
 public:
  float orthographic_size = 4;  ///< half the visible height in world units; the game reads and writes it
  Ref<GameObject> follow;      ///< the target; empty leaves the camera where it is
  Vector2 offset{};            ///< added to the target's position
  float damping = 0.25f;       ///< seconds to close about two thirds of the gap; 0 snaps every frame
  bool confine = false;        ///< keep the whole view inside [confine_min, confine_max]
  Vector2 confine_min{};
  Vector2 confine_max{};
  int priority = 10;

  ~FollowCamera() override;
  /// The follow camera in charge this frame, or nullptr.
  static FollowCamera* Active();
  /// Follows target from now on and jumps to it at once (a room starts with the view on the player).
  /// nullptr stops following.
  void Follow(GameObject* target);
  /// Jumps to the target (and the confined position) without damping.
  void SnapToTarget();
  /// Where the camera's centre must go this frame without damping: the target plus offset, confined.
  Vector2 DesiredCentre() const;
  /// Brings a centre inside the confining rectangle for the current size (centred where the room is
  /// smaller than the view).
  Vector2 Confined(Vector2 centre) const;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  /// Moves towards the target by dt seconds of damping and pushes the pose to the main camera.
  void Step(float dt);
  const GameObject* last_target_ = nullptr;
  uint64_t enable_serial_ = 0;
  friend class Camera;
};

}  // namespace engine
