/*
 * Starts a CinematicUi sequence by activating its object, either at once in Start when the player
 * already stands inside the collider, or at her first trigger contact. Both paths meet in Fire and
 * share only_one, so whichever comes first shuts out the other. The progress flag links visits:
 * ActiveEvent sets it, and Awake reads it.
 */
#include "game/ui/cinematic/CinematicActivator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "engine/physics/Collider2D.h"
#include "game/core/GameManager.h"
#include "game/player/Player.h"
#include "game/ui/cinematic/CinematicUi.h"

namespace game {

PORCELAIN_COMPONENT(CinematicActivator) {
  t.Field("cine", &CinematicActivator::cine);
  t.Field("index_event", &CinematicActivator::index_event).Index("flag");
  t.Field("only_one", &CinematicActivator::only_one);
  t.Method("ActiveEvent", &CinematicActivator::ActiveEvent);
}

void CinematicActivator::Awake() {
  if (!GM().Flag(index_event)) return;
  only_one = true;
  gameObject()->SetActive(false);
}

void CinematicActivator::Start() {
  if (only_one) return;
  const Player* girl = GM().current_player.get();
  const engine::Collider2D* area = GetComponent<engine::Collider2D>();
  if (!girl || !area) return;
  // The contact would be reported only after her first step, and a held stick would have moved her by then.
  const engine::Vector3 at = girl->transform().position();
  if (area->OverlapPoint({at.x, at.y})) Fire();
}

void CinematicActivator::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!other || !other->gameObject()->CompareTag("Player") || only_one) return;
  Fire();
}

void CinematicActivator::Fire() {
  // Set before cine is checked, so an area with no sequence logs its error once and not again at a
  // later contact.
  only_one = true;
  CinematicUi* c = cine.get();
  if (!c) {
    engine::Log::Error("CinematicActivator on '" + gameObject()->name() + "': no sequence (cine) to start");
    return;
  }
  c->gameObject()->SetActive(true);
}

void CinematicActivator::ActiveEvent() { GM().SetFlag(index_event, true); }

}  // namespace game
