/*
 * Opens a door on contact, working with two GameManager flags: one is read as the key, the other
 * is written as the open state. Awake reads the second flag back, so a door once opened is hidden
 * when its room loads again.
 */
#include "game/areas/Door.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/data/Reflect.h"
#include "engine/physics/Collision2D.h"
#include "game/audio/Audio_manager.h"
#include "game/core/GameManager.h"

namespace game {

PORCELAIN_COMPONENT(Door) {
  t.Field("index_event_key_needed", &Door::index_event_key_needed, "the flag of the key that opens the door")
      .Index("flag");
  t.Field("index_event_door", &Door::index_event_door, "the flag set (and saved) once the door is open")
      .Index("flag");
  t.Field("trigger", &Door::trigger, "the blocking object hidden when the door opens");
  t.Field("onLocked", &Door::onLocked, "runs when she walks into the door without its key");
}

void Door::Awake() {
  if (GM().Flag(index_event_door)) gameObject()->SetActive(false);
  anim = GetComponent<engine::Animator>();
}

void Door::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (!collision.gameObject() || !collision.gameObject()->CompareTag("Player")) return;
  GameManager& gm = GM();
  if (!gm.Flag(index_event_key_needed)) {
    onLocked.Invoke();
    return;
  }
  PlaySfx(Sfx::door);
  // Must come before SaveData, which copies the flags as they stand at that moment; set later, the
  // open door would be missing from the file.
  gm.SetFlag(index_event_door, true);
  if (engine::GameObject* t = trigger.get()) t->SetActive(false);
  if (engine::Animator* a = anim.get()) a->SetTrigger("open");
  gm.SaveData();
}

}  // namespace game
