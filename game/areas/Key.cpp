/*
 * Lets the player take a key once. The touch sets a GameManager flag and saves it, and Awake hides
 * the key when a later load finds the flag set. A Door given the same flag number as its key then
 * opens.
 */
#include "game/areas/Key.h"

#include "engine/core/GameObject.h"
#include "engine/data/Reflect.h"
#include "engine/physics/Collider2D.h"
#include "game/areas/AreaData.h"
#include "game/audio/Audio_manager.h"
#include "game/core/GameManager.h"

namespace game {

PORCELAIN_COMPONENT(Key) {
  t.Field("index_event", &Key::index_event, "the flag set (and saved) as she takes it; once set, the key is gone")
      .Index("flag");
  t.Field("index_from_pool", &Key::index_from_pool, "the room's pool whose effect shows where the key was taken")
      .Index("pool");
  t.Field("onTaken", &Key::onTaken, "runs once the key is taken: what she says about it");
}

void Key::Awake() {
  if (GM().Flag(index_event)) gameObject()->SetActive(false);
}

void Key::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!other->gameObject()->CompareTag("Player")) return;
  GameManager& gm = GM();
  PlaySfx(Sfx::item);
  gm.SetFlag(index_event, true);
  gm.SaveData();
  const engine::Vector3 p = transform().position();
  // The effect is optional: with no current area, or no pool of that number, nothing is shown and
  // the key is taken all the same.
  if (AreaData* area = gm.current_area_data.get()) area->SpawnFromPool(index_from_pool, p.xy());
  // Before the key goes: its hook's targets may be the key's own children.
  onTaken.Invoke();
  gameObject()->SetActive(false);
}

}  // namespace game
