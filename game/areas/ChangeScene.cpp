/*
 * Sends the player to another room when she touches this trigger. OnTriggerEnter2D does the
 * immediate part, and the ChangeArea routine does the delayed part, handing the side of entry and
 * the scene index to the GameManager.
 */
#include "game/areas/ChangeScene.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/data/Reflect.h"
#include "engine/physics/Collider2D.h"
#include "game/audio/Audio_manager.h"
#include "game/core/GameManager.h"

namespace game {

PORCELAIN_COMPONENT(ChangeScene) {
  t.Field("index", &ChangeScene::index, "the build index of the room she walks into").Index("scene");
  t.Field("done", &ChangeScene::done, "already fired in this visit (a passage fires at most once per load)");
  t.Field("dir", &ChangeScene::dir, "the side of the next room she enters from (its spawn point)");
  t.Field("use_activator_flag", &ChangeScene::use_activator_flag, "set the flag event_index as she walks through");
  t.Field("event_index", &ChangeScene::event_index, "the flag set with use_activator_flag").Index("flag");
}

void ChangeScene::OnTriggerEnter2D(engine::Collider2D* other) {
  if (done || !other->gameObject()->CompareTag("Player")) return;
  // Set before the routine starts, so stepping out and in again during the wait cannot start a
  // second load.
  done = true;
  if (use_activator_flag) GM().SetFlag(event_index, true);
  PlaySfx(Sfx::passage);
  StartRoutine(ChangeArea());
}

engine::Routine ChangeScene::ChangeArea() {
  if (engine::Animator* smoke = GM().humo_anim.get()) smoke->SetTrigger("end");
  co_await engine::WaitForSecondsRealtime(0.5);
  GameManager& gm = GM();
  // Stored before the load, because the next room's AreaData reads it to choose the spawn point.
  gm.instance_pos = dir;
  gm.ChangeScene(index);
}

}  // namespace game
