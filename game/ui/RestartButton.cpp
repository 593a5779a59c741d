/*
 * Forwards a bound call to the game manager's RestartLevel and keeps no state.
 */
#include "game/ui/RestartButton.h"

#include "engine/data/Reflect.h"
#include "game/core/GameManager.h"

namespace game {

PORCELAIN_COMPONENT(RestartButton) { t.Method("CallRestart", &RestartButton::CallRestart); }

void RestartButton::CallRestart() { GM().RestartLevel(); }

}  // namespace game
