/*
 * Paints an interface tree in one depth-first walk: an object's enabled graphics go down before
 * its children's, so children cover their parents. The walk also stores the screen rect of each
 * RectLayout it meets. A DrawRange passed from tree to tree carries the running graphic number,
 * which lets several trees be painted in parts.
 */
#include "engine/ui/UiTree.h"

#include <cmath>
#include <string_view>

#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiPainter.h"

namespace engine {
namespace {

void DrawCaret(UiPainter& painter, InputField& field) {
  // Blinks twice a second on the real clock, so it keeps blinking in a paused game.
  if (std::fmod(Time::realtimeSinceStartup(), 1.0) >= 0.5) return;
  Text* t = field.text_component.get();
  if (!t || !t->isActiveAndEnabled()) return;
  const LayoutNode node = NodeOf(*t->gameObject());
  if (!t->LayoutFor(node.local.w)) return;
  const Vector2 origin = t->LineOrigin(0, node.local);
  // The caret position counts bytes; substr clamps it, so a position past the end measures the
  // whole text.
  const float x = origin.x + t->MeasureWidth(std::string_view(field.text).substr(0, field.caretPosition()));
  LayoutNode caret = node;
  caret.local = Rect{x, origin.y, 2, t->LineHeight()};
  painter.FillRect(caret.Screen(), field.caret_color);
}

}  // namespace

// Scales lose their sign here: a mirrored node with sx -2 reports scale_x 2.
UiDrawInfo DrawInfoOf(const GameObject& go, const LayoutNode& node) {
  UiDrawInfo where;
  where.screen = node.Screen();
  where.local = node.local;
  where.scale_x = std::fabs(node.sx);
  where.scale_y = std::fabs(node.sy);
  where.rotation = go.transform().rotation();
  return where;
}

int DrawTree(UiPainter& painter, GameObject& root, const LayoutNode& root_node, DrawRange* range) {
  int drawn = 0;
  const auto inside = [range] { return !range || (range->next >= range->from && range->next < range->to); };
  WalkTree(
      root, root_node,
      [&](GameObject& go, const LayoutNode& node) {
        const UiDrawInfo where = DrawInfoOf(go, node);
        for (const auto& c : go.components()) {
          Component* comp = c.get();
          if (auto* rl = dynamic_cast<RectLayout*>(comp)) {
            rl->SetLastScreenRect(where.screen);
          } else if (auto* g = dynamic_cast<Graphic*>(comp)) {
            if (g->enabled()) {
              if (inside()) {
                g->Draw(painter, where);
                ++drawn;
              }
              // Skipped graphics count too, so the numbers match the order of ForEachGraphic
              // whichever part is drawn.
              if (range) ++range->next;
            }
          }
        }
      },
      [&](GameObject& go) {
        // The caret goes over the field's own text, which is among its children.
        // Inside a range it comes after the graphics drawn before it.
        const bool in_range = !range || ((range->from == 0 || range->next > range->from) && range->next <= range->to);
        // Parts 0..3 and 3..5 share the boundary 3: a field left at next 3 gets its caret in the
        // first part only, one left at 4 or 5 in the second.
        if (auto* f = go.GetComponent<InputField>(); f && f->isFocused() && in_range) DrawCaret(painter, *f);
      });
  return drawn;
}

}  // namespace engine
