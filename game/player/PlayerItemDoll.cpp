/*
 * Dresses one doll view from the progress flags. Player calls Wear on the view it has picked, in
 * each movement step while the doll is shown.
 */
#include "game/player/PlayerItemDoll.h"

#include "engine/core/GameObject.h"
#include "engine/data/Reflect.h"
#include "game/core/GameManager.h"

namespace game {

PORCELAIN_COMPONENT(PlayerItemDoll) {
  t.Field("lazo", &PlayerItemDoll::lazo);
  t.Field("polvorete", &PlayerItemDoll::polvorete);
  t.Field("guantes", &PlayerItemDoll::guantes);
  t.Field("labial", &PlayerItemDoll::labial);
  t.Method("Wear", &PlayerItemDoll::Wear);
}

namespace {
void ShowIf(const engine::Ref<engine::GameObject>& piece, bool shown) {
  if (engine::GameObject* g = piece.get()) g->SetActive(shown);
}
}  // namespace

// Nothing is remembered between calls: all four flags are read afresh, and a piece that is not set
// is skipped.
void PlayerItemDoll::Wear() {
  const GameManager& gm = GM();
  ShowIf(labial, gm.Flag(ProgressFlag::lipstick));
  ShowIf(polvorete, gm.Flag(ProgressFlag::face_powder));
  ShowIf(guantes, gm.Flag(ProgressFlag::gloves));
  ShowIf(lazo, gm.Flag(ProgressFlag::bow));
}

}  // namespace game
