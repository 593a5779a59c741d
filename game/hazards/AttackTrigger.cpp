#include "game/hazards/AttackTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/data/Reflect.h"
#include "engine/physics/Collider2D.h"
#include "game/core/GameManager.h"
#include "game/player/Player.h"

namespace game {

PORCELAIN_COMPONENT(AttackTrigger) { t.Field("activate", &AttackTrigger::activate); }

void AttackTrigger::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!activate || !other || !other->gameObject()->CompareTag("Player")) return;
  // The current girl, as the zone has always killed: the body that came in is hers.
  if (Player* girl = GM().current_player.get()) girl->Dead();
}

}  // namespace game
