/*
 * Shows the answer controls that fit the platform and sets paused to false in the same step. The
 * answers come back through two methods registered for scene data, each invoking its hook.
 */
#include "game/ui/menu/EndBoxes.h"

#include "engine/core/GameObject.h"
#include "engine/data/Reflect.h"
#include "game/core/GameManager.h"

namespace game {

PORCELAIN_COMPONENT(EndBoxes) {
  t.Field("end1", &EndBoxes::end1);
  t.Field("end2", &EndBoxes::end2);
  t.Field("xbox", &EndBoxes::xbox);
  t.Field("Yes", &EndBoxes::Yes);
  t.Field("No", &EndBoxes::No);
  t.Method("CallYes", &EndBoxes::CallYes);
  t.Method("CallNo", &EndBoxes::CallNo);
}

namespace {

// An unset reference is skipped, so Start still goes on to clear paused.
void Show(const engine::Ref<engine::GameObject>& go) {
  if (engine::GameObject* g = go.get()) g->SetActive(true);
}

}  // namespace

void EndBoxes::Start() {
  GameManager& gm = GM();
  switch (gm.plataforma) {
    case platform::android:
    case platform::ios:
      Show(end1);
      Show(end2);
      gm.paused = false;
      break;
    case platform::windows:
    case platform::mac:
      Show(xbox);
      gm.paused = false;
      break;
  }
}

}  // namespace game
