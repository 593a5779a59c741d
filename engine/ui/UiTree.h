#pragma once
/// The one walk of an interface tree, shared by the screen interface (layout, hits, drawing) and the world
/// canvases: depth first in drawing order, every active object under the root (the root included) with its
/// layout node. Internal to the interface module.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiLayout.h"

namespace engine {

class UiPainter;

/// Calls enter(object, node) before the object's children and leave(object) after them.
template <class Enter, class Leave>
void WalkTree(GameObject& go, const LayoutNode& node, Enter&& enter, Leave&& leave) {
  enter(go, node);
  for (Transform* child : go.transform().children()) {
    GameObject& cgo = *child->gameObject();
    if (cgo.activeSelf()) WalkTree(cgo, ChildNode(node, cgo), enter, leave);
  }
  leave(go);
}

/// Draws the tree under root: every enabled Graphic in its rect, the caret of a focused input field over
/// its children; records each RectLayout's screen rect. Returns the number of graphics drawn.
int DrawTree(UiPainter& painter, GameObject& root, const LayoutNode& node);

}  // namespace engine
