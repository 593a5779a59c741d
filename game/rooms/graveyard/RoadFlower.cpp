/*
 * A one-shot trigger: the first collider tagged "Feet" sets off the sound and the petals, and the
 * flower then deactivates its own object, so it cannot be used up twice.
 */
#include "game/rooms/graveyard/RoadFlower.h"

#include "engine/core/GameObject.h"
#include "engine/data/Reflect.h"
#include "engine/physics/Collider2D.h"
#include "game/areas/AreaData.h"
#include "game/audio/Audio_manager.h"
#include "game/core/GameManager.h"

namespace game {

PORCELAIN_COMPONENT(RoadFlower) { t.Field("flower_particles", &RoadFlower::flower_particles).Index("pool"); }

void RoadFlower::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!other || !other->gameObject()->CompareTag("Feet")) return;
  PlaySfx(Sfx::road_flower);
  // With no current area the flower still goes, only without petals.
  if (AreaData* area = GM().current_area_data.get()) area->SpawnFromPool(flower_particles, transform().position().xy());
  gameObject()->SetActive(false);
}

}  // namespace game
