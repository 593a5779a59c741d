/*
 * Works out an interface rect from its parent's rect, anchors, pivot and size. LocalRect is the
 * plain arithmetic for one level, without scale; ScreenRect goes through the layout node for the
 * place on screen.
 */
#include "engine/ui/RectLayout.h"

#include "engine/data/Reflect.h"
#include "engine/ui/UiLayout.h"

namespace engine {

PORCELAIN_COMPONENT(RectLayout) {
  t.Field("anchor_min", &RectLayout::anchor_min, "lower-left anchor, as a share of the parent's rect (0..1)");
  t.Field("anchor_max", &RectLayout::anchor_max, "upper-right anchor, as a share of the parent's rect (0..1)");
  t.Field("pivot", &RectLayout::pivot, "the point of the rect that anchored_position places (0..1)");
  t.Field("anchored_position", &RectLayout::anchored_position,
          "where the pivot sits relative to the anchors, in layout pixels");
  t.Field("size_delta", &RectLayout::size_delta, "size added to the anchors' span, in layout pixels");
}

// In a 400x200 parent at the origin, anchors 0 to 1 with size_delta (-20, -20) and a centred pivot
// give 380x180 at (10, 10), a margin of 10 all round.
Rect RectLayout::LocalRect(const Rect& p) const {
  // The anchors' area in the parent, grown by size_delta; the pivot lands at anchored_position from the point
  // of that area the pivot names.
  const float ax0 = p.x + anchor_min.x * p.w, ax1 = p.x + anchor_max.x * p.w;
  const float ay0 = p.y + anchor_min.y * p.h, ay1 = p.y + anchor_max.y * p.h;
  const float w = (ax1 - ax0) + size_delta.x;
  const float h = (ay1 - ay0) + size_delta.y;
  const float pivot_x = ax0 + (ax1 - ax0) * pivot.x + anchored_position.x;
  const float pivot_y = ay0 + (ay1 - ay0) * pivot.y + anchored_position.y;
  return {pivot_x - w * pivot.x, pivot_y - h * pivot.y, w, h};
}

Rect RectLayout::ScreenRect() const { return NodeOf(*gameObject()).Screen(); }

// The pivot can stay as it is: with no offset and no added size it cancels out in LocalRect.
void RectLayout::StretchToParent() {
  anchor_min = {0, 0};
  anchor_max = {1, 1};
  anchored_position = {};
  size_delta = {};
}

}  // namespace engine
