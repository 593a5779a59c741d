/*
 * Computes world poses by walking the parent chain on each read. Only local values are stored, so
 * moving a parent needs no update of its children. The world setters turn their value into a local
 * one through the parent and pass it to the local setters, which also count the change in
 * version_. SetParent ties this to the owner's scene bookkeeping.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cstring>

#include "engine/core/GameObject.h"

namespace engine {

Transform* Transform::Find(const char* name) const {
  for (Transform* c : children_) {
    if (c->owner_->name() == name) return c;
  }
  return nullptr;
}

// Each level applies scale, then rotation, then translation, and hands the result to its parent.
// With scale 2, rotation 90 and position (5, 0), the point (1, 0) becomes (2, 0), then (0, 2),
// then (5, 2).
Vector3 Transform::TransformPoint(Vector3 p) const {
  const Transform* t = this;
  while (t) {
    const float rad = t->local_rotation_ * kDegToRad;
    const float c = std::cos(rad), s = std::sin(rad);
    const float sx = p.x * t->local_scale_.x, sy = p.y * t->local_scale_.y;
    p = Vector3{c * sx - s * sy + t->local_position_.x, s * sx + c * sy + t->local_position_.y,
                p.z + t->local_position_.z};
    t = t->parent_;
  }
  return p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  // Undo the chain from the root down to this transform: the parents first, then this one's own pose.
  // Recursion rather than a list of the chain, so moving a child every frame allocates nothing.
  const Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  // The steps of TransformPoint in reverse: (5, 2) becomes (0, 2), then (2, 0), then (1, 0).
  const float dx = p.x - local_position_.x, dy = p.y - local_position_.y;
  const float rad = -local_rotation_ * kDegToRad;
  const float c = std::cos(rad), s = std::sin(rad);
  const float rx = c * dx - s * dy, ry = s * dx + c * dy;
  // An axis scaled to zero has lost its coordinate, so it reads as 0 instead of dividing by zero.
  const float sx = local_scale_.x == 0 ? 0 : rx / local_scale_.x;
  const float sy = local_scale_.y == 0 ? 0 : ry / local_scale_.y;
  return Vector3{sx, sy, p.z - local_position_.z};
}

Vector3 Transform::position() const {
  if (!parent_) return local_position_;
  return parent_->TransformPoint(local_position_);
}

void Transform::SetPosition(Vector3 world) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

float Transform::rotation() const {
  float r = 0;
  for (const Transform* t = this; t; t = t->parent_) r += t->local_rotation_;
  return NormalizeDegrees(r);
}

void Transform::SetRotation(float world_degrees) {
  const float parent_rot = parent_ ? parent_->rotation() : 0.0f;
  SetLocalRotation(NormalizeDegrees(world_degrees - parent_rot));
}

Vector2 Transform::lossyScale() const {
  Vector2 s{1, 1};
  for (const Transform* t = this; t; t = t->parent_) {
    s.x *= t->local_scale_.x;
    s.y *= t->local_scale_.y;
  }
  return s;
}

void Transform::SetParent(Transform* parent, bool world_position_stays) {
  if (parent == parent_ || parent == this) return;
  for (Transform* p = parent; p; p = p->parent_) {
    if (p == this) return;  // would make a cycle
  }
  // Read before detaching, because both values depend on the old parent chain. Scale is not
  // compensated, so lossyScale may change.
  const Vector3 world_pos = position();
  const float world_rot = rotation();
  owner_->DetachFromParentOrScene();
  parent_ = parent;
  if (parent_) {
    parent_->children_.push_back(this);
    owner_->SetSceneRecursive(parent_->owner_->scene());
  } else {
    owner_->AttachAsRoot();
  }
  if (world_position_stays) {
    SetPosition(world_pos);
    SetRotation(world_rot);
  }
  ++version_;
  owner_->OnHierarchyChanged();
}

}  // namespace engine
