/*
 * Describes a flat view by its object's position and a half height, and converts points between
 * world and viewport. OnEnable and OnDisable keep the camera in RenderLists::cameras, whose first
 * item is main(). The two conversions undo each other for a positive height, so a change to one
 * must be matched in the other.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflect.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderLists.h"

namespace engine {

PORCELAIN_COMPONENT(Camera) {
  t.Field("orthographic_size", &Camera::orthographic_size, "half the visible height, in world units");
  t.Field("background_color", &Camera::background_color, "what shows where nothing is drawn");
  t.Field("image_effect", &Camera::image_effect, "when set, the rendered image reaches the screen through it");
}

// Covers a camera destroyed while still listed, which would leave a dangling pointer for main() to
// return.
Camera::~Camera() { RenderLists::cameras.Remove(this); }

Camera* Camera::main() {
  const auto& items = RenderLists::cameras.items();
  return items.empty() ? nullptr : items.front();
}

Vector2 Camera::Centre() const { return transform().position().xy(); }

Vector2 Camera::WorldToViewport(Vector2 world) const {
  const Vector2 c = Centre();
  const Vector2 half = HalfExtents();
  if (half.y <= 0) return {0.5f, 0.5f};
  // Viewport y runs downward: with centre (0, 0) and half extents (8, 5), world (4, 5) gives
  // (0.75, 0).
  return {(world.x - c.x) / (2 * half.x) + 0.5f, 0.5f - (world.y - c.y) / (2 * half.y)};
}

Vector2 Camera::ViewportToWorld(Vector2 v) const {
  const Vector2 c = Centre();
  const Vector2 half = HalfExtents();
  return {c.x + (v.x - 0.5f) * 2 * half.x, c.y + (0.5f - v.y) * 2 * half.y};
}

void Camera::SyncFromFollowCamera() {
  const FollowCamera* f = FollowCamera::Active();
  if (!f) return;
  const Vector3 p = f->transform().position();
  const Vector3 mine = transform().position();
  // Only x and y are followed; the camera keeps its own z.
  if (p.x != mine.x || p.y != mine.y) transform().SetPosition({p.x, p.y, mine.z});
  orthographic_size = f->orthographic_size;
}

void Camera::OnEnable() { RenderLists::cameras.Add(this); }
void Camera::OnDisable() { RenderLists::cameras.Remove(this); }

}  // namespace engine
