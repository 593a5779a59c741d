/*
 * While pl is set, each physics step switches every listed object on or off by its distance to the
 * player, measured in x and y alone.
 */
#include "game/player/InvisibleTurn.h"

#include "engine/core/GameObject.h"
#include "engine/data/Reflect.h"
#include "game/player/Player.h"

namespace game {

PORCELAIN_COMPONENT(InvisibleTurn) {
  t.Field("group", &InvisibleTurn::group);
  t.Field("distance", &InvisibleTurn::distance);
  t.Field("pl", &InvisibleTurn::pl);
}

void InvisibleTurn::FixedUpdate() {
  const Player* player = pl.get();
  if (!player) return;
  const engine::Vector2 at = player->transform().position().xy();
  // Hidden members keep their places, so each is measured again every step.
  for (const auto& member : group) {
    engine::GameObject* go = member.get();
    if (!go) continue;
    const float d = engine::Vector2::Distance(at, go->transform().position().xy());
    // The comparison is strict: with distance 1, an object 0.99 away is shown and one exactly 1
    // away is hidden.
    go->SetActive(d < distance);
  }
}

}  // namespace game
