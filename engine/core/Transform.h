#pragma once
/// Position, rotation about z and scale of a game object, relative to its parent.
///
/// Positions keep a z (depth) that the game sets to 0 except where it compares depths; the world z is the
/// parent's z plus the local z. Rotation is in degrees, counter-clockwise, read back in [0, 360).
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject* gameObject() const { return owner_; }
  Transform* parent() const { return parent_; }
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const { return children_.at(static_cast<size_t>(i)); }
  /// The direct child with that name, or nullptr.
  Transform* Find(const char* name) const;

  /// Re-parents; with world_position_stays the world pose is kept, otherwise the local one.
  /// A null parent makes the object a root of its scene.
  void SetParent(Transform* parent, bool world_position_stays = true);

  Vector3 localPosition() const { return local_position_; }
  void SetLocalPosition(Vector3 p) { local_position_ = p; ++version_; }
  float localRotation() const { return local_rotation_; }
  void SetLocalRotation(float degrees) { local_rotation_ = degrees; ++version_; }
  Vector2 localScale() const { return local_scale_; }
  void SetLocalScale(Vector2 s) { local_scale_ = s; ++version_; }

  Vector3 position() const;
  void SetPosition(Vector3 world);
  /// World rotation in degrees, in [0, 360).
  float rotation() const;
  void SetRotation(float world_degrees);
  /// The Euler angles the game reads back: (0, 0, z) with z in [0, 360).
  Vector3 eulerAngles() const { return {0, 0, rotation()}; }
  Vector2 lossyScale() const;

  /// Rotates by degrees about the axis pointing out of the screen.
  void Rotate(float degrees) { SetLocalRotation(local_rotation_ + degrees); }

  /// Converts between this transform's local space and world space (points).
  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;

  /// Incremented by every change of this transform's local pose (not its parents').
  unsigned version() const { return version_; }

 private:
  friend class GameObject;
  friend class World;
  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 local_position_{};
  float local_rotation_ = 0;
  Vector2 local_scale_{1, 1};
  unsigned version_ = 0;
};

}  // namespace engine
