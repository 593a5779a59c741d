/*
 * Moves the component's own object towards a target in late update, keeps the view inside a
 * rectangle, and pushes the pose to the main camera when this is the active follow camera. Step
 * and SnapToTarget both go through DesiredCentre and write the transform before syncing, so the
 * main camera copies this frame's pose and not the last one. The shared list of enabled cameras
 * decides which is active.
 */
#include "engine/render/FollowCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderLists.h"

namespace engine {

PORCELAIN_COMPONENT(FollowCamera) {
  t.Field("orthographic_size", &FollowCamera::orthographic_size,
          "half the visible height in world units; the game reads and writes it");
  t.Field("follow", &FollowCamera::follow, "the target; empty leaves the camera where it is");
  t.Field("offset", &FollowCamera::offset, "added to the target's position");
  t.Field("damping", &FollowCamera::damping, "seconds to close about two thirds of the gap; 0 snaps every frame");
  t.Field("confine", &FollowCamera::confine, "keep the whole view inside [confine_min, confine_max]");
  t.Field("confine_min", &FollowCamera::confine_min, "lower-left corner of the area the view stays in (world units)");
  t.Field("confine_max", &FollowCamera::confine_max, "upper-right corner of the area the view stays in (world units)");
  t.Field("priority", &FollowCamera::priority, "the enabled follow camera of highest priority drives the view");
  t.Method("SnapToTarget", &FollowCamera::SnapToTarget);
}

namespace {
// Every enable takes a fresh number, so switching a camera off and on makes it the latest and lets
// it win a tie in priority.
uint64_t next_enable = 1;

// Without the first test a view wider than the area would give std::clamp a lower bound above its
// upper one, which is undefined. With lo 0, hi 20 and half 8, a centre of 3 becomes 8; with hi 10
// the result is the middle, 5.
float ConfineAxis(float c, float half, float lo, float hi) {
  if (hi - lo <= 2 * half) return (lo + hi) * 0.5f;
  return std::clamp(c, lo + half, hi - half);
}
}  // namespace

FollowCamera::~FollowCamera() { RenderLists::follow_cameras.Remove(this); }

FollowCamera* FollowCamera::Active() {
  FollowCamera* best = nullptr;
  for (FollowCamera* f : RenderLists::follow_cameras.items()) {
    if (!best || f->priority > best->priority ||
        (f->priority == best->priority && f->enable_serial_ > best->enable_serial_))
      best = f;
  }
  return best;
}

void FollowCamera::Follow(GameObject* target) {
  follow = target;
  SnapToTarget();
}

Vector2 FollowCamera::Confined(Vector2 c) const {
  if (!confine) return c;
  const float half_h = orthographic_size;
  const float half_w = orthographic_size * Camera::kAspect;
  return {ConfineAxis(c.x, half_w, confine_min.x, confine_max.x),
          ConfineAxis(c.y, half_h, confine_min.y, confine_max.y)};
}

Vector2 FollowCamera::DesiredCentre() const {
  const GameObject* target = follow.get();
  // Without a target the base is the camera's own position and offset is left out; otherwise the
  // camera would drift by offset every frame.
  const Vector2 base = target ? target->transform().position().xy() + offset : transform().position().xy();
  return Confined(base);
}

void FollowCamera::SnapToTarget() {
  // Recorded so that the next Step sees the same target and damps instead of snapping again.
  last_target_ = follow.get();
  const Vector2 c = DesiredCentre();
  const float z = transform().position().z;
  transform().SetPosition({c.x, c.y, z});
  if (this == Active())
    if (Camera* cam = Camera::main()) cam->SyncFromFollowCamera();
}

void FollowCamera::Step(float dt) {
  const GameObject* target = follow.get();
  if (target != last_target_) {
    // A new target (set in data or by code): the view starts on it rather than sweeping across the room.
    SnapToTarget();
    return;
  }
  const Vector2 here = transform().position().xy();
  const Vector2 want = DesiredCentre();
  Vector2 next = want;
  if (damping > 0 && dt > 0) {
    // The fraction of the gap closed this frame: with damping 0.25, a dt of 0.25 gives 1 - 1/e,
    // about 0.63. Because it is exponential, two half steps close as much as one whole step.
    const float k = 1.0f - std::exp(-dt / damping);
    next = here + (want - here) * k;
  }
  // The size may have changed since the last frame, so the damped point is confined again.
  next = Confined(next);
  if (next.x != here.x || next.y != here.y) transform().SetPosition({next.x, next.y, transform().position().z});
  if (this == Active())
    if (Camera* cam = Camera::main()) cam->SyncFromFollowCamera();
}

void FollowCamera::OnEnable() {
  enable_serial_ = next_enable++;
  RenderLists::follow_cameras.Add(this);
  // Forgetting the target makes the first Step after enabling snap to it, wherever the object was
  // left.
  last_target_ = nullptr;
}

void FollowCamera::OnDisable() { RenderLists::follow_cameras.Remove(this); }

void FollowCamera::LateUpdate() { Step(Time::deltaTime()); }

}  // namespace engine
