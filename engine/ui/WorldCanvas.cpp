#include "engine/ui/WorldCanvas.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/input/Pointer.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/RenderContextPainter.h"
#include "engine/ui/UiLayout.h"

namespace engine {

PORCELAIN_COMPONENT(WorldCanvas) {
  t.Field("size", &WorldCanvas::size);
  t.Field("pixels_per_unit", &WorldCanvas::pixels_per_unit);
  t.Field("sorting_order", &WorldCanvas::sorting_order);
}

namespace {

struct Registry {
  std::vector<WorldCanvas*> enabled;
  std::vector<WorldCanvas*> sorted;  // reused every frame, so drawing allocates nothing once warm
  uint64_t next_serial = 1;
  RenderSystem* render = nullptr;
  int pass_id = 0;
  int drawn = 0;
};

Registry& R() {
  static Registry r;
  return r;
}

bool Installed(const RenderSystem* render) {
  const auto& systems = World::Get().systems();
  return render && std::find(systems.begin(), systems.end(), render) != systems.end();
}

void EnsurePass() {
  Registry& r = R();
  if (Installed(r.render)) return;
  r.render = nullptr;
  for (WorldSystem* s : World::Get().systems()) {
    if (auto* render = dynamic_cast<RenderSystem*>(s)) {
      r.render = render;
      r.pass_id = render->AddOverlayPass(
          [](RenderContext& context) {
            if (const Camera* cam = context.camera()) {
              RenderContextPainter painter(context);
              WorldCanvas::DrawAll(painter, *cam);
            }
          },
          WorldCanvas::kOverlayOrder);
      return;
    }
  }
}

void DrawWalk(UiPainter& painter, GameObject& go, const LayoutNode& node, int& drawn) {
  UiDrawInfo where;
  where.screen = node.Screen();
  where.local = node.local;
  where.scale_x = std::fabs(node.sx);
  where.scale_y = std::fabs(node.sy);
  where.rotation = go.transform().rotation();
  for (const auto& c : go.components()) {
    if (auto* rl = dynamic_cast<RectLayout*>(c.get())) {
      rl->SetLastScreenRect(where.screen);
    } else if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled()) {
      g->Draw(painter, where);
      ++drawn;
    }
  }
  for (Transform* child : go.transform().children()) {
    GameObject& cgo = *child->gameObject();
    if (cgo.activeSelf()) DrawWalk(painter, cgo, ChildNode(node, cgo), drawn);
  }
}

}  // namespace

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

void WorldCanvas::DrawAll(UiPainter& painter, const Camera& camera) {
  Registry& r = R();
  r.drawn = 0;
  r.sorted.assign(r.enabled.begin(), r.enabled.end());
  std::sort(r.sorted.begin(), r.sorted.end(), [](const WorldCanvas* a, const WorldCanvas* b) {
    if (a->sorting_order != b->sorting_order) return a->sorting_order < b->sorting_order;
    return a->enable_serial_ < b->enable_serial_;
  });
  const Rect picture{0, 0, kReferenceWidth, kReferenceHeight};
  for (WorldCanvas* c : r.sorted) {
    const LayoutNode node = c->RootNode(camera);
    const Rect on_screen = node.Screen();
    // Labels out of view cost nothing (their children may overhang a little; a margin keeps them).
    const float margin = std::max(on_screen.w, on_screen.h);
    if (on_screen.x > picture.w + margin || on_screen.y > picture.h + margin || on_screen.x + on_screen.w < -margin ||
        on_screen.y + on_screen.h < -margin)
      continue;
    DrawWalk(painter, *c->gameObject(), node, r.drawn);
  }
}

int WorldCanvas::drawnGraphics() { return R().drawn; }

void WorldCanvas::OnEnable() {
  Registry& r = R();
  enable_serial_ = r.next_serial++;
  if (std::find(r.enabled.begin(), r.enabled.end(), this) == r.enabled.end()) r.enabled.push_back(this);
  EnsurePass();
}

void WorldCanvas::OnDisable() {
  Registry& r = R();
  r.enabled.erase(std::remove(r.enabled.begin(), r.enabled.end(), this), r.enabled.end());
  // With no world canvas left (a scene change, a test's reset) the pass goes, and the render system is
  // forgotten: one made later, even at the same address, gets a pass of its own.
  if (!r.enabled.empty()) return;
  if (Installed(r.render)) r.render->RemoveOverlayPass(r.pass_id);
  r.render = nullptr;
  r.pass_id = 0;
}

void WorldCanvas::Update() { EnsurePass(); }

}  // namespace engine
