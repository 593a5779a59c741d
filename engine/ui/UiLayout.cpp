/*
 * Computes where interface objects lie on screen, using screen = offset + scale * local on each
 * axis. NodeOf climbs to the root canvas, or to an object without a parent, and applies ChildNode
 * on the way back down, so scales multiply along the path.
 */
#include "engine/ui/UiLayout.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/Pointer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectLayout.h"

namespace engine {

Rect LayoutNode::Screen() const {
  Rect r{ox + sx * local.x, oy + sy * local.y, sx * local.w, sy * local.h};
  // A negative scale mirrors the rect: x 100 with width -50 becomes x 50 with width 50.
  if (r.w < 0) {
    r.x += r.w;
    r.w = -r.w;
  }
  if (r.h < 0) {
    r.y += r.h;
    r.h = -r.h;
  }
  return r;
}

Vector2 LayoutNode::ToLocal(Vector2 s) const {
  // An axis scaled to zero has no inverse, so 0 is returned instead of dividing.
  return {sx != 0 ? (s.x - ox) / sx : 0, sy != 0 ? (s.y - oy) / sy : 0};
}

LayoutNode CanvasNode(const Canvas& canvas) {
  LayoutNode n;
  const float rw = canvas.reference_resolution.x > 0 ? canvas.reference_resolution.x : kReferenceWidth;
  const float rh = canvas.reference_resolution.y > 0 ? canvas.reference_resolution.y : kReferenceHeight;
  n.local = {0, 0, rw, rh};
  // The smaller ratio lets the whole canvas fit. For 960x1080 it is min(2, 1) = 1, which leaves an
  // x offset of 480.
  const float s = std::min(kReferenceWidth / rw, kReferenceHeight / rh);
  n.sx = n.sy = s;
  n.ox = (kReferenceWidth - rw * s) * 0.5f;
  n.oy = (kReferenceHeight - rh * s) * 0.5f;
  return n;
}

LayoutNode ChildNode(const LayoutNode& parent, const GameObject& child) {
  LayoutNode n = parent;
  const RectLayout* rl = child.GetComponent<RectLayout>();
  n.local = rl ? rl->LocalRect(parent.local) : parent.local;
  const Vector2 scale = child.transform().localScale();
  if (scale.x != 1 || scale.y != 1) {
    const Vector2 pv = rl ? rl->pivot : Vector2{0.5f, 0.5f};
    // The pivot must stay in place. For x 100, width 200 and a centred pivot, px is 200; scale 2
    // under an identity parent gives offset -200, so the edges land at 0 and 400 around 200.
    const float px = n.local.x + pv.x * n.local.w;
    const float py = n.local.y + pv.y * n.local.h;
    // screen = o + s * (p + k * (x - p)) for a scale k about the pivot p.
    n.ox = parent.ox + parent.sx * (px - scale.x * px);
    n.oy = parent.oy + parent.sy * (py - scale.y * py);
    n.sx = parent.sx * scale.x;
    n.sy = parent.sy * scale.y;
  }
  return n;
}

LayoutNode NodeOf(const GameObject& go) {
  const Canvas* canvas = go.GetComponent<Canvas>();
  if (canvas && canvas->IsRoot()) return CanvasNode(*canvas);
  const Transform* parent = go.transform().parent();
  LayoutNode base;
  if (parent) {
    base = NodeOf(*parent->gameObject());
  } else {
    base.local = {0, 0, kReferenceWidth, kReferenceHeight};
  }
  return ChildNode(base, go);
}

}  // namespace engine
