#pragma once
/// The on-screen touch joystick: a pointer pressed on its background drags the handle; Horizontal() and
/// Vertical() give the drag from the background's centre in -1..1 (right and up positive), as a share of
/// the background's radius, clamped to the unit circle. Values below dead_zone read 0; snapping turns any
/// push into one of four or eight directions with components -1, 0 or 1. Releasing (or the joystick
/// being disabled) returns both to 0. Values are updated at the start of each frame, before the physics
/// steps that read them.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class RectLayout;

enum class JoystickAxisOptions { Both, Horizontal, Vertical };
enum class JoystickSnap { None, FourWay, EightWay };

class Joystick : public Component {
 public:
  // ---- scene data
  float handle_range = 1;   ///< how far the handle travels, as a share of the background's radius
  float dead_zone = 0;      ///< pushes shorter than this (0..1) read 0
  JoystickAxisOptions axis_options = JoystickAxisOptions::Both;
  JoystickSnap snap = JoystickSnap::None;
  Ref<RectLayout> background;  ///< null: this object's RectLayout
  Ref<RectLayout> handle;      ///< moved with the drag (its anchored_position); may be null

  /// -1 (left) .. 1 (right).
  float Horizontal() const { return value_.x; }
  /// -1 (down) .. 1 (up).
  float Vertical() const { return value_.y; }
  Vector2 Direction() const { return value_; }
  /// True while a pointer holds the joystick.
  bool isHeld() const { return pointer_ >= 0; }

  // ---- interface system use (positions in screen reference pixels)
  void BeginDrag(int pointer_id, Vector2 at);
  void Drag(Vector2 at);
  void EndDrag();
  int pointerId() const { return pointer_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  RectLayout* Background() const;
  void SetHandle(Vector2 v);
  Vector2 value_{};
  int pointer_ = -1;
};

}  // namespace engine
