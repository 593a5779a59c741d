#include "game/rooms/royal/ShurikenCard.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/Reflect.h"
#include "engine/physics/Collider2D.h"
#include "game/player/Player.h"

namespace game {

PORCELAIN_COMPONENT(ShurikenCard) {
  t.Field("speed_rot", &ShurikenCard::speed_rot, "spin in degrees per second, counter-clockwise");
}

void ShurikenCard::FixedUpdate() { transform().Rotate(speed_rot * engine::Time::deltaTime()); }

void ShurikenCard::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!other || !other->gameObject()->CompareTag("Player")) return;
  // Her feet are tagged "Feet" and never count; only the body collider on her own object does.
  if (Player* girl = other->GetComponent<Player>()) girl->Dead();
}

void ShurikenCard::Disarm() {
  std::vector<engine::Collider2D*> edges;
  gameObject()->GetComponentsInChildren<engine::Collider2D>(edges, true);
  for (engine::Collider2D* c : edges) c->SetEnabled(false);
}

}  // namespace game
