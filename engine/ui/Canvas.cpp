/*
 * Registers enabled canvases in a shared list and tells outer canvases from nested ones.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/data/Reflect.h"
#include "engine/ui/UiLists.h"

namespace engine {

PORCELAIN_COMPONENT(Canvas) {
  t.Field("sorting_order", &Canvas::sorting_order, "canvases of higher order draw over lower ones");
  t.Field("reference_resolution", &Canvas::reference_resolution,
          "the size the canvas is laid out at, fitted into 1920x1080");
}

bool Canvas::IsRoot() const {
  // The walk starts at the parent, so the canvas does not find itself.
  for (const Transform* p = transform().parent(); p; p = p->parent()) {
    if (p->gameObject()->GetComponent<Canvas>()) return false;
  }
  return true;
}

void Canvas::OnEnable() {
  // Taken anew at each enabling, so a canvas switched off and on again moves behind its equals in
  // the tie-break.
  enable_serial_ = UiLists::next_canvas_serial++;
  UiLists::canvases.Add(this);
}

void Canvas::OnDisable() { UiLists::canvases.Remove(this); }

}  // namespace engine
