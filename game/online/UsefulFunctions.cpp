/*
 * Two button handlers with one route: each sets a status text on the shared PlayGames_Manager,
 * then calls OpenSaveToCloud, whose argument picks the direction, true to save and false to load.
 */
#include "game/online/UsefulFunctions.h"

#include "engine/data/Reflect.h"
#include "game/online/PlayGames_Manager.h"

namespace game {

PORCELAIN_COMPONENT(UsefulFunctions) {
  t.Method("SaveToCloud", &UsefulFunctions::SaveToCloud);
  t.Method("LoadFromCloud", &UsefulFunctions::LoadFromCloud);
}

void UsefulFunctions::SaveToCloud() {
  PlayGames_Manager* pg = PlayGames_Manager::instance.get();
  if (!pg) return;
  pg->SetStatus("Saving data to Cloud...");
  pg->OpenSaveToCloud(true);
}

void UsefulFunctions::LoadFromCloud() {
  PlayGames_Manager* pg = PlayGames_Manager::instance.get();
  if (!pg) return;
  pg->SetStatus("Loading data from cloud...");
  pg->OpenSaveToCloud(false);
}

}  // namespace game
