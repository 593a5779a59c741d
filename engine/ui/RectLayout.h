#pragma once
/// The place of an interface object inside its parent's rect, in the canvas's reference pixels, with
/// (0, 0) at the top-left corner and y growing downwards (the same space as pointer positions).
///
/// Anchors (0..1 of the parent's rect) pick a point or, when min and max differ, a stretched area of the
/// parent; size_delta is added to the anchored area's size; the pivot (0..1 of this rect) sits at
/// anchored_position from the anchors' reference point. The object's Transform scale scales the rect and its
/// children about the pivot; the Transform's position is not used by interface layout.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Rect.h"

namespace engine {

class RectLayout : public Component {
 public:
  // ---- scene data
  Vector2 anchor_min{0.5f, 0.5f};
  Vector2 anchor_max{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchored_position{};
  Vector2 size_delta{100, 100};

  /// This rect in the parent's space, for the parent's rect (no scale applied).
  Rect LocalRect(const Rect& parent) const;
  /// Computed now, walking up to the canvas: the rect on screen in 1920x1080 reference pixels.
  Rect ScreenRect() const;
  /// The rect of the interface's last layout pass (pointer input or drawing); empty before the first.
  const Rect& lastScreenRect() const { return last_screen_rect_; }

  /// Anchors both corners to the parent's corners with no margin (a full-size child).
  void StretchToParent();

  // ---- layout pass use
  void SetLastScreenRect(const Rect& r) { last_screen_rect_ = r; }

 private:
  Rect last_screen_rect_{};
};

}  // namespace engine
