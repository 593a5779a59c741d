/*
 * AddKey plays the hand-over live, with sound and burst, and ends by deactivating its own object;
 * Awake rebuilds the same end on a later visit from progress flags alone, silently.
 */
#include "game/rooms/graveyard/RoxyBro.h"

#include "engine/core/GameObject.h"
#include "engine/data/Reflect.h"
#include "game/areas/AreaData.h"
#include "game/areas/Key.h"
#include "game/audio/Audio_manager.h"
#include "game/core/GameManager.h"

namespace game {

PORCELAIN_COMPONENT(RoxyBro) {
  t.Field("key", &RoxyBro::key);
  t.Field("flower_wall", &RoxyBro::flower_wall);
  t.Method("AddKey", &RoxyBro::AddKey);
}

namespace {

constexpr int kPoolHandOver = 3;

}  // namespace

void RoxyBro::Awake() {
  const GameManager& gm = GM();
  if (!gm.Flag(ProgressFlag::teo_episode_over)) return;
  if (engine::GameObject* k = key.get()) {
    const Key* taken = k->GetComponent<Key>();
    // The key's own flag tells shown from taken: the key comes back only while index_event is
    // unset, so a key she has already taken is not offered again.
    if (taken && !gm.Flag(taken->index_event)) k->SetActive(true);
  }
  gameObject()->SetActive(false);
}

void RoxyBro::AddKey() {
  engine::GameObject* k = key.get();
  if (k) k->SetActive(true);
  if (engine::GameObject* flowers = flower_wall.get()) flowers->SetActive(false);
  PlaySfx(Sfx::solved);
  if (AreaData* area = GM().current_area_data.get()) {
    // Without a key the burst falls back to this object's own position.
    const engine::Vector3 at = k ? k->transform().position() : transform().position();
    area->SpawnFromPool(kPoolHandOver, at.xy());
  }
  gameObject()->SetActive(false);
}

}  // namespace game
