#include "game/ui/ActionButtonRouter.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "game/core/GameManager.h"
#include "game/ui/TriggerText.h"

namespace game {

PORCELAIN_COMPONENT(ActionButtonRouter) { t.Method("Press", &ActionButtonRouter::Press); }

void ActionButtonRouter::Press() {
  if (IsDesktop(GM().plataforma)) return;
  // The triggers are gathered first: a press may make or destroy objects, or move the player out.
  scratch_.clear();
  for (const auto& go : engine::World::Get().allObjects()) {
    if (!go->activeInHierarchy()) continue;
    for (const auto& c : go->components()) {
      auto* trigger = dynamic_cast<TriggerText*>(c.get());
      if (trigger && trigger->enabled() && trigger->PlayerInside()) scratch_.push_back(trigger);
    }
  }
  for (const auto& t : scratch_) {
    if (TriggerText* trigger = t.get()) trigger->PressFromActionButton();
  }
  scratch_.clear();
}

}  // namespace game
