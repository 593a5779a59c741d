#include "game/ui/menu/AnimatedRectOffset.h"

#include "engine/core/GameObject.h"
#include "engine/data/Reflect.h"
#include "engine/ui/RectLayout.h"

namespace game {

PORCELAIN_COMPONENT(AnimatedRectOffset) {}

void AnimatedRectOffset::Awake() {
  if (const auto* r = GetComponent<engine::RectLayout>()) base_ = r->anchored_position;
}

void AnimatedRectOffset::LateUpdate() {
  auto* r = GetComponent<engine::RectLayout>();
  if (!r) return;
  const engine::Vector3 p = transform().localPosition();
  // Interface space grows downwards; a rising track should move the element up the screen.
  r->anchored_position = {base_.x + p.x, base_.y - p.y};
}

}  // namespace game
