/*
 * Turns a pointer's position over the background into a stick value and moves the handle to match.
 * BeginDrag records the pointer and hands over to Drag, which scales, limits and snaps the push;
 * EndDrag puts value and handle back to zero. Drag measures in screen pixels, while SetHandle
 * works in the background's own layout pixels.
 */
#include "engine/ui/Joystick.h"

#include <algorithm>
#include <cmath>

#include "engine/data/Reflect.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiLists.h"

namespace engine {

PORCELAIN_ENUM(JoystickAxisOptions, {"Both", 0}, {"Horizontal", 1}, {"Vertical", 2});
PORCELAIN_ENUM(JoystickSnap, {"None", 0}, {"FourWay", 1}, {"EightWay", 2});

PORCELAIN_COMPONENT(Joystick) {
  t.Field("handle_range", &Joystick::handle_range, "how far the handle travels, as a share of the background's radius");
  t.Field("dead_zone", &Joystick::dead_zone, "pushes shorter than this (0..1) read 0");
  t.Field("axis_options", &Joystick::axis_options, "which directions the stick reports: Both, Horizontal or Vertical");
  t.Field("snap", &Joystick::snap, "None, or snap pushes to four or eight directions");
  t.Field("background", &Joystick::background, "null: this object's RectLayout");
  t.Field("handle", &Joystick::handle, "moved with the drag (its anchored_position); may be null");
}

namespace {

float Sign(float v) { return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f); }

Vector2 Snap(Vector2 v, JoystickSnap snap) {
  if (snap == JoystickSnap::None || (v.x == 0 && v.y == 0)) return v;
  if (snap == JoystickSnap::FourWay) {
    // Ties go to the horizontal: (0.5, 0.5) gives (1, 0).
    return std::fabs(v.x) >= std::fabs(v.y) ? Vector2{Sign(v.x), 0} : Vector2{0, Sign(v.y)};
  }
  // Eight sectors of 45 degrees, each centred on its direction.
  constexpr float kPi = 3.14159265358979323846f;
  const float angle = std::atan2(v.y, v.x);
  // atan2 gives sectors -4 to 4; adding 8 before the remainder keeps the index in 0..7. Straight
  // down-right is -45 degrees, sector -1, so 7 and (1, -1). Both -4 and 4 come out as 4, left.
  const int sector = (static_cast<int>(std::lround(angle / (kPi / 4))) + 8) % 8;
  static constexpr Vector2 kDirs[8] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
  return kDirs[sector];
}

}  // namespace

RectLayout* Joystick::Background() const {
  if (RectLayout* b = background.get()) return b;
  return GetComponent<RectLayout>();
}

void Joystick::BeginDrag(int pointer_id, Vector2 at) {
  // Set before Drag, which ignores calls while no pointer is held.
  pointer_ = pointer_id;
  Drag(at);
}

void Joystick::Drag(Vector2 at) {
  if (pointer_ < 0) return;
  RectLayout* bg = Background();
  if (!bg) return;
  const LayoutNode node = NodeOf(*bg->gameObject());
  const Rect r = node.Screen();
  const float radius = std::min(r.w, r.h) * 0.5f;
  if (radius <= 0) return;
  // The y is negated because screen y grows downwards. On a 200x100 background the radius is 50,
  // so a pointer 25 right of and 25 above the centre gives (0.5, 0.5).
  Vector2 v{(at.x - (r.x + r.w * 0.5f)) / radius, -(at.y - (r.y + r.h * 0.5f)) / radius};
  if (axis_options == JoystickAxisOptions::Horizontal) v.y = 0;
  if (axis_options == JoystickAxisOptions::Vertical) v.x = 0;
  const float length = v.Length();
  // Pushes beyond the dead zone are not rescaled: with dead_zone 0.2, a push of 0.25 stays 0.25.
  if (length <= dead_zone || length == 0) {
    v = {};
  } else if (length > 1) {
    v = v / length;
  }
  // The handle gets the push before snapping, so it follows the pointer smoothly while value_
  // jumps between directions.
  SetHandle(v);
  value_ = Snap(v, snap);
}

void Joystick::EndDrag() {
  pointer_ = -1;
  value_ = {};
  SetHandle({});
}

void Joystick::SetHandle(Vector2 v) {
  RectLayout* h = handle.get();
  RectLayout* bg = Background();
  if (!h || !bg) return;
  const Rect local = NodeOf(*bg->gameObject()).local;
  const float radius = std::min(local.w, local.h) * 0.5f * handle_range;
  // Negated back to layout's downward y: with a radius of 100 and handle_range 0.5, a full push up
  // places the handle at (0, -50).
  h->anchored_position = {v.x * radius, -v.y * radius};
}

void Joystick::OnEnable() { UiLists::joysticks.Add(this); }

void Joystick::OnDisable() {
  UiLists::joysticks.Remove(this);
  EndDrag();
}

}  // namespace engine
