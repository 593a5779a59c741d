/*
 * Hands the candle back to the player once, in Awake, when the progress flag says she has it;
 * without the flag the room starts with her hand untouched.
 */
#include "game/rooms/candle/Area13_Puzzle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "game/core/GameManager.h"
#include "game/core/SO_Item.h"
#include "game/player/Player.h"

namespace game {

PORCELAIN_COMPONENT(Area13_Puzzle) {
  t.Field("vela", &Area13_Puzzle::vela, "the candle put in her hand");
}

void Area13_Puzzle::Awake() {
  GameManager& gm = GM();
  if (!gm.Flag(ProgressFlag::candle_is_almas)) return;
  Player* girl = gm.current_player.get();
  if (!girl) {
    engine::Log::Error("Area13_Puzzle on '" + gameObject()->name() +
                       "': there is no player yet to hold the candle (place it after the room's AreaData)");
    return;
  }
  girl->SetItem(vela);
  // The item and the mask object are separate: SetItem comes first, and a player without a mask
  // still gets the candle.
  if (engine::GameObject* mask = girl->mask_vela.get()) mask->SetActive(true);
}

}  // namespace game
