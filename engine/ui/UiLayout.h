#pragma once
/// The layout walk's arithmetic: each interface object has a rect in its own space and a mapping (offset and
/// per-axis scale) from that space to the screen's reference pixels. Internal to the interface module.
#include "engine/core/Math.h"
#include "engine/render/Rect.h"

namespace engine {

class Canvas;
class GameObject;

struct LayoutNode {
  Rect local;       ///< the object's rect in its own space
  float ox = 0, oy = 0;  ///< screen = offset + scale * local
  float sx = 1, sy = 1;

  /// The rect on screen (reference pixels), with a positive width and height.
  Rect Screen() const;
  /// A screen point in this node's space.
  Vector2 ToLocal(Vector2 screen) const;
};

/// The root node of a canvas: its reference resolution, fitted (and centred) into 1920x1080.
LayoutNode CanvasNode(const Canvas& canvas);
/// The node of child inside parent (parent's rect, child's RectLayout if any, child's Transform scale).
LayoutNode ChildNode(const LayoutNode& parent, const GameObject& child);
/// The node of any interface object, walking up to its canvas (or the screen, without one).
LayoutNode NodeOf(const GameObject& go);

}  // namespace engine
