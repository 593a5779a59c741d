#include "game/player/player_hazard.h"

#include "engine/core/GameObject.h"
#include "engine/data/Reflect.h"
#include "engine/physics/Collider2D.h"
#include "game/player/Player.h"

namespace game {

PORCELAIN_COMPONENT(player_hazard) {}

void player_hazard::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!other || !other->gameObject()->CompareTag("Player")) return;
  // Her feet are tagged "Feet" and never count; only the body collider on her own object does.
  if (Player* p = other->GetComponent<Player>()) p->Dead();
}

}  // namespace game
