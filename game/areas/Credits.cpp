/*
 * Loads scene 1 through the GameManager, from a method that scene data binds.
 */
#include "game/areas/Credits.h"

#include "engine/data/Reflect.h"
#include "game/core/GameManager.h"

namespace game {

PORCELAIN_COMPONENT(Credits) { t.Method("ChangeScene", &Credits::ChangeScene); }

void Credits::ChangeScene() { GM().ChangeScene(1); }

}  // namespace game
