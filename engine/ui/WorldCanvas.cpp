/*
 * Draws interface trees that stand in the world. Enabled canvases enter a shared list; DrawAll
 * sorts a copy of it, maps each canvas through the camera to reference pixels and hands those near
 * the picture to DrawTree. DrawsAny makes the same mapping and view test without painting, so its
 * answer holds for the same camera and canvases.
 */
#include "engine/ui/WorldCanvas.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/data/Reflect.h"
#include "engine/input/Pointer.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiLists.h"
#include "engine/ui/UiTree.h"

namespace engine {

PORCELAIN_COMPONENT(WorldCanvas) {
  t.Field("size", &WorldCanvas::size, "the rect, in layout pixels");
  t.Field("pixels_per_unit", &WorldCanvas::pixels_per_unit, "layout pixels per world unit");
  t.Field("sorting_order", &WorldCanvas::sorting_order, "world canvases of higher order draw over lower ones");
}

namespace {
int g_drawn = 0;
std::vector<WorldCanvas*> g_sorted;  // reused every frame, so drawing allocates nothing once warm
}  // namespace

// With a half height of 5.4 units, 1080 reference pixels span 10.8 units, 100 per unit; at 100
// pixels_per_unit s is 1. A 200x50 canvas at the picture's centre then starts at 960 - 100 = 860
// and 540 - 25 = 515. A zero or negative half height or pixels_per_unit gives scale 0 instead of a
// division by zero.
LayoutNode WorldCanvas::RootNode(const Camera& camera) const {
  const Vector2 centre = camera.WorldToViewport(transform().position().xy());
  const float half_height = camera.HalfExtents().y;
  const float reference_per_unit = half_height > 0 ? kReferenceHeight / (2 * half_height) : 0;
  const float s = pixels_per_unit > 0 ? reference_per_unit / pixels_per_unit : 0;
  LayoutNode n;
  n.local = {0, 0, size.x, size.y};
  n.sx = n.sy = s;
  n.ox = centre.x * kReferenceWidth - s * size.x * 0.5f;
  n.oy = centre.y * kReferenceHeight - s * size.y * 0.5f;
  return n;
}

namespace {
// Labels out of view cost nothing (their children may overhang a little; a margin keeps them).
bool InView(const LayoutNode& node) {
  const Rect picture{0, 0, kReferenceWidth, kReferenceHeight};
  const Rect on_screen = node.Screen();
  // A 300x40 label gets a margin of 300 on every side, so it is kept until its left edge passes
  // 2220 or its right edge falls below -300.
  const float margin = std::max(on_screen.w, on_screen.h);
  return !(on_screen.x > picture.w + margin || on_screen.y > picture.h + margin || on_screen.x + on_screen.w < -margin ||
           on_screen.y + on_screen.h < -margin);
}
}  // namespace

void WorldCanvas::DrawAll(UiPainter& painter, const Camera& camera) {
  g_drawn = 0;
  const auto& enabled = UiLists::world_canvases.items();
  // Sorting a copy leaves the shared list in enabling order for the next call.
  g_sorted.assign(enabled.begin(), enabled.end());
  // The list keeps the order of enabling, the tie-break of equal sorting orders.
  std::stable_sort(g_sorted.begin(), g_sorted.end(),
                   [](const WorldCanvas* a, const WorldCanvas* b) { return a->sorting_order < b->sorting_order; });
  for (WorldCanvas* c : g_sorted) {
    const LayoutNode node = c->RootNode(camera);
    if (InView(node)) g_drawn += DrawTree(painter, *c->gameObject(), node);
  }
}

bool WorldCanvas::DrawsAny(const Camera& camera) {
  bool any = false;
  for (WorldCanvas* c : UiLists::world_canvases.items()) {
    const LayoutNode node = c->RootNode(camera);
    if (!InView(node)) continue;
    // The walk cannot stop midway, so once a graphic shows something the rest are merely passed
    // over; the return below spares the remaining canvases.
    ForEachGraphic(*c->gameObject(), node, [&](Graphic& g, const UiDrawInfo&) { any = any || !g.DrawsNothing(); });
    if (any) return true;
  }
  return false;
}

int WorldCanvas::drawnGraphics() { return g_drawn; }

void WorldCanvas::OnEnable() { UiLists::world_canvases.Add(this); }

// Without this, DrawAll would still reach the canvas through the list after it was disabled.
void WorldCanvas::OnDisable() { UiLists::world_canvases.Remove(this); }

}  // namespace engine
