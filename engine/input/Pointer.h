#pragma once
/// A mouse press or a touch, as the on-screen joystick and buttons of the interface read it.
#include "engine/core/Math.h"

namespace engine {

/// The interface is laid out against this reference size (pixels), letterboxed into the window.
constexpr float kReferenceWidth = 1920.0f;
constexpr float kReferenceHeight = 1080.0f;

/// At most this many pointers are tracked at once (the mouse and nine fingers).
constexpr int kMaxPointers = 10;

/// One pointer in the current frame. A pointer is listed while it is held and once more in the frame in
/// which it was released; a press and release between two frames shows as pressed and released together.
struct Pointer {
  int id = 0;              ///< 0 is the left mouse button; touches get 1, 2, ... (the smallest free number)
  bool down = false;       ///< held at the start of this frame
  bool pressed = false;    ///< went down since the previous frame
  bool released = false;   ///< went up since the previous frame
  Vector2 window;          ///< window pixels, origin at the top-left corner, y down
  Vector2 reference;       ///< 1920x1080 reference pixels of the letterboxed view, origin top-left, y down
  constexpr bool operator==(const Pointer&) const = default;
};

}  // namespace engine
