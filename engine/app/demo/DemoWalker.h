#pragma once
/// A figure walked by the "Horizontal" and "Vertical" axes, or by the on-screen joystick while a pointer
/// holds it, for the engine's gallery. It moves its Rigidbody2D (without one, its transform) at `speed`
/// and feeds the Animator on its object the parameters a four-facing walk controller reads: "walk" (bool),
/// "DirX" / "DirY" (the movement this frame) and "LookHorizontal" / "LookVertical" (the last direction it
/// moved, kept while it stands). While an input field is being typed into it stands still, so typed letters
/// never walk it. Disabling it stops it where it is.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Animator;
class Joystick;
class Rigidbody2D;

class DemoWalker : public Component {
 public:
  // ---- scene data
  float speed = 2.5f;             ///< world units per second at a full push
  Ref<Joystick> joystick;         ///< optional; while held, its direction replaces the axes
  Vector2 start_facing{0, -1};    ///< the look direction before the first step (down: facing the viewer)

  /// The push of this frame, each component in -1..1 and no longer than 1 (diagonals are not faster).
  Vector2 Push() const;
  /// The direction of the last movement (start_facing before any).
  Vector2 facing() const { return look_; }
  bool walking() const { return walking_; }

  void Awake() override;
  void FixedUpdate() override;
  void Update() override;
  void OnDisable() override;

 private:
  void Animate(Vector2 move);
  Ref<Rigidbody2D> body_;
  Ref<Animator> animator_;
  Vector2 look_{0, -1};
  bool walking_ = false;
};

}  // namespace engine
