#include "engine/ui/RectLayout.h"

#include "engine/data/Reflect.h"
#include "engine/ui/UiLayout.h"

namespace engine {

PORCELAIN_COMPONENT(RectLayout) {
  t.Field("anchorMin", &RectLayout::anchorMin);
  t.Field("anchorMax", &RectLayout::anchorMax);
  t.Field("pivot", &RectLayout::pivot);
  t.Field("anchoredPosition", &RectLayout::anchoredPosition);
  t.Field("sizeDelta", &RectLayout::sizeDelta);
}

Rect RectLayout::LocalRect(const Rect& p) const {
  // The anchors' area in the parent, grown by sizeDelta; the pivot lands at anchoredPosition from the point
  // of that area the pivot names.
  const float ax0 = p.x + anchorMin.x * p.w, ax1 = p.x + anchorMax.x * p.w;
  const float ay0 = p.y + anchorMin.y * p.h, ay1 = p.y + anchorMax.y * p.h;
  const float w = (ax1 - ax0) + sizeDelta.x;
  const float h = (ay1 - ay0) + sizeDelta.y;
  const float pivot_x = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x;
  const float pivot_y = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y;
  return {pivot_x - w * pivot.x, pivot_y - h * pivot.y, w, h};
}

Rect RectLayout::ScreenRect() const { return NodeOf(*gameObject()).Screen(); }

void RectLayout::StretchToParent() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  anchoredPosition = {};
  sizeDelta = {};
}

}  // namespace engine
