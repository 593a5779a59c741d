/*
 * Moves one pointer object among the menu's nodes. Awake and MoveToNode both record the node as
 * current_node and hand it to PlacePointerOn, which does the moving. MoveToNode alone plays a
 * sound, so the first placement is silent.
 */
#include "game/ui/menu/NodeNavigator.h"

#include "engine/core/GameObject.h"
#include "engine/data/Reflect.h"
#include "engine/ui/RectLayout.h"
#include "game/audio/Audio_manager.h"
#include "game/ui/menu/Node.h"

namespace game {

PORCELAIN_COMPONENT(NodeNavigator) {
  t.Field("pointer", &NodeNavigator::pointer);
  t.Field("init_node", &NodeNavigator::init_node);
  t.Field("current_node", &NodeNavigator::current_node);
  t.Method("MoveToNode", &NodeNavigator::MoveToNode);
}

namespace {

engine::Vector2 PivotOnScreen(const engine::RectLayout& r) {
  const engine::Rect s = r.ScreenRect();
  // A rect at x 100 that is 40 wide, with a pivot x of 0.5, gives 120.
  return {s.x + s.w * r.pivot.x, s.y + s.h * r.pivot.y};
}

}  // namespace

void NodeNavigator::Awake() {
  Node* start = init_node.get();
  if (!start) return;
  current_node = start;
  PlacePointerOn(*start);
}

void NodeNavigator::MoveToNode(Node* n) {
  if (!n) return;
  PlaySfx(Sfx::click);
  current_node = n;
  PlacePointerOn(*n);
}

void NodeNavigator::PlacePointerOn(const Node& n) {
  engine::GameObject* p = pointer.get();
  if (!p) return;
  p->transform().SetPosition(n.transform().position());
  auto* pointer_rect = p->GetComponent<engine::RectLayout>();
  const auto* node_rect = n.GetComponent<engine::RectLayout>();
  if (!pointer_rect || !node_rect) return;
  const engine::Vector2 target = PivotOnScreen(*node_rect);
  const engine::Vector2 now = PivotOnScreen(*pointer_rect);
  // The gap is added, not assigned, because anchored_position is not a screen position: a target
  // at 120 and a pointer at 90 add 30.
  pointer_rect->anchored_position.x += target.x - now.x;
  pointer_rect->anchored_position.y += target.y - now.y;
}

}  // namespace game
