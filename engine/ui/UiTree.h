#pragma once
/// The one walk of an interface tree, shared by the screen interface (layout, hits, drawing) and the world
/// canvases: depth first in drawing order, every active object under the root (the root included) with its
/// layout node. Internal to the interface module.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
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

/// Where each enabled Graphic under the root is drawn, for the frame's plan.
UiDrawInfo DrawInfoOf(const GameObject& go, const LayoutNode& node);

/// Calls visit(graphic, where) for every graphic DrawTree draws under root, in the same order.
template <class Visit>
void ForEachGraphic(GameObject& root, const LayoutNode& root_node, Visit&& visit) {
  WalkTree(
      root, root_node,
      [&](GameObject& go, const LayoutNode& node) {
        bool any = false;
        UiDrawInfo where;
        for (const auto& c : go.components()) {
          auto* g = dynamic_cast<Graphic*>(c.get());
          if (!g || !g->enabled()) continue;
          if (!any) where = DrawInfoOf(go, node);
          any = true;
          visit(*g, where);
        }
      },
      [](GameObject&) {});
}

/// A stretch of the graphics of several trees, numbered in drawing order across them: DrawTree draws
/// only those numbered from..to-1 (and the caret of a focused field while inside it).
struct DrawRange {
  int next = 0;
  int from = 0;
  int to = 1 << 30;
};

/// Draws the tree under root: every enabled Graphic in its rect (only those of range, when given), the
/// caret of a focused input field over its children; records each RectLayout's screen rect. Returns the
/// number of graphics drawn.
int DrawTree(UiPainter& painter, GameObject& root, const LayoutNode& node, DrawRange* range = nullptr);

}  // namespace engine
