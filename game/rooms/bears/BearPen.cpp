/*
 * Clamps the world position of each active bear into the rectangle from min to max, once the
 * frame's ordinary updates have run.
 */
#include "game/rooms/bears/BearPen.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/data/Reflect.h"
#include "game/rooms/bears/Bear.h"

namespace game {

PORCELAIN_COMPONENT(BearPen) {
  t.Field("min", &BearPen::min);
  t.Field("max", &BearPen::max);
  t.Field("bears", &BearPen::bears);
}

void BearPen::LateUpdate() {
  for (const auto& ref : bears) {
    Bear* bear = ref.get();
    if (!bear || !bear->gameObject()->activeInHierarchy()) continue;  // a sorted (disabled) bear is kept too
    engine::Transform& tr = bear->transform();
    const engine::Vector3 p = tr.position();
    // std::clamp needs min to be no greater than max on both axes; z passes through unchanged.
    const engine::Vector3 kept{std::clamp(p.x, min.x, max.x), std::clamp(p.y, min.y, max.y), p.z};
    if (kept.x != p.x || kept.y != p.y) tr.SetPosition(kept);
  }
}

}  // namespace game
