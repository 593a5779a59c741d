/*
 * Turns two shown crowns into one released key. A stand calls Check after showing its crown; Check
 * reads the crowns' active state, not the inventory, and once both show it releases the key, sets
 * the flag and removes the two items. On a later visit Awake rebuilds the solved state from the
 * flags.
 */
#include "game/rooms/royal/Area11_Puzzle.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "game/areas/AreaData.h"
#include "game/audio/Audio_manager.h"
#include "game/core/GameManager.h"
#include "game/core/Progress.h"
#include "game/core/SO_Item.h"

namespace game {

PORCELAIN_COMPONENT(Area11_Puzzle) {
  t.Field("queen_crown", &Area11_Puzzle::queen_crown);
  t.Field("king_crown", &Area11_Puzzle::king_crown);
  t.Field("key", &Area11_Puzzle::key);
  t.Field("q_crown", &Area11_Puzzle::q_crown);
  t.Field("k_crown", &Area11_Puzzle::k_crown);
  t.Method("Check", &Area11_Puzzle::Check);
}

namespace {

constexpr int kSparklePool = 0;

void Show(const engine::Ref<engine::GameObject>& obj, bool shown) {
  if (engine::GameObject* go = obj.get()) go->SetActive(shown);
}

// An unset reference counts as not shown, so Check cannot solve while a crown object is missing.
bool Shown(const engine::Ref<engine::GameObject>& obj) {
  const engine::GameObject* go = obj.get();
  return go && go->activeSelf();
}

// The first copy of that item leaves the held items; none held, nothing happens.
void TakeFromInventory(std::vector<const SO_Item*>& held, const SO_Item* item) {
  if (!item) return;
  // Items are matched by pointer, not by content.
  const auto it = std::find(held.begin(), held.end(), item);
  if (it != held.end()) held.erase(it);
}

}  // namespace

void Area11_Puzzle::Awake() {
  const GameManager& gm = GM();
  if (!gm.Flag(ProgressFlag::both_crowns_placed)) return;
  Show(queen_crown, true);
  Show(king_crown, true);
  // The pair's flag stays set after the key is taken, so the key needs its own test or it would
  // lie here again.
  if (!gm.Flag(ProgressFlag::throne_key_taken)) Show(key, true);
}

void Area11_Puzzle::Check() {
  GameManager& gm = GM();
  if (gm.Flag(ProgressFlag::both_crowns_placed) || !Shown(queen_crown) || !Shown(king_crown)) return;
  // Tested before anything changes: with no key object the flag stays unset and both crowns stay
  // in the inventory.
  engine::GameObject* k = key.get();
  if (!k) {
    engine::Log::Error("Area11_Puzzle on '" + gameObject()->name() + "': no key to release (key)");
    return;
  }
  if (AreaData* area = gm.current_area_data.get()) area->SpawnFromPool(kSparklePool, k->transform().position().xy());
  k->SetActive(true);
  gm.SetFlag(ProgressFlag::both_crowns_placed, true);
  TakeFromInventory(gm.player_items, q_crown);
  TakeFromInventory(gm.player_items, k_crown);
  PlaySfx(Sfx::solved);
}

}  // namespace game
