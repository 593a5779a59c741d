#include "game/areas/ChangeScene.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/data/Reflect.h"
#include "engine/physics/Collider2D.h"
#include "game/audio/Audio_manager.h"
#include "game/core/GameManager.h"

namespace game {

PORCELAIN_COMPONENT(ChangeScene) {
  t.Field("index", &ChangeScene::index).Index("scene");
  t.Field("done", &ChangeScene::done);
  t.Field("dir", &ChangeScene::dir);
  t.Field("use_activator_flag", &ChangeScene::use_activator_flag);
  t.Field("event_index", &ChangeScene::event_index).Index("flag");
}

void ChangeScene::OnTriggerEnter2D(engine::Collider2D* other) {
  if (done || !other->gameObject()->CompareTag("Player")) return;
  done = true;
  if (use_activator_flag) GM().SetFlag(event_index, true);
  PlaySfx(Sfx::passage);
  StartRoutine(ChangeArea());
}

engine::Routine ChangeScene::ChangeArea() {
  if (engine::Animator* smoke = GM().humo_anim.get()) smoke->SetTrigger("end");
  co_await engine::WaitForSecondsRealtime(0.5);
  GameManager& gm = GM();
  gm.instance_pos = dir;
  gm.ChangeScene(index);
}

}  // namespace game
