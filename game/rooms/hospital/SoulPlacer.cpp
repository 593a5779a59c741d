/*
 * Sorts the spot into one of three states on creation: inactive while its soul has not joined her,
 * left active once it has, and replaced by the resting soul once the spot is done.
 */
#include "game/rooms/hospital/SoulPlacer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "game/core/GameManager.h"
#include "game/rooms/hospital/Area8_Event2.h"

namespace game {

PORCELAIN_COMPONENT(SoulPlacer) {
  t.Field("index_to_activate", &SoulPlacer::index_to_activate, "progress flag: its soul has joined her").Index("flag");
  t.Field("index_soul_event_done", &SoulPlacer::index_soul_event_done, "progress flag: a soul rests here").Index("flag");
}

void SoulPlacer::Awake() {
  const GameManager& gm = GM();
  if (!gm.Flag(index_to_activate)) {
    gameObject()->SetActive(false);
    return;
  }
  if (!gm.Flag(index_soul_event_done)) return;
  if (Area8_Event2* spot = GetComponent<Area8_Event2>()) {
    spot->Init();
  } else {
    engine::Log::Error("SoulPlacer on '" + gameObject()->name() + "': no Area8_Event2 beside it to show the placed soul");
  }
  // Init has already deactivated the object; this line also covers the branch that found no
  // Area8_Event2.
  gameObject()->SetActive(false);
}

}  // namespace game
