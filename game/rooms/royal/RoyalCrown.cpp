/*
 * Holds the crown steps the King and the Queen share: restoring the crown on entry, giving it, and
 * telling whether a press falls in the giving frame. The talk flag and the crown's own pick-up
 * flag together decide whether it lies in the room.
 */
#include "game/rooms/royal/RoyalCrown.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/areas/AreaData.h"
#include "game/audio/Audio_manager.h"
#include "game/core/GameManager.h"
#include "game/rooms/pickups/Area3Events.h"

namespace game::royal_crown {

namespace {

constexpr int kSparklePool = 0;

bool Present(const Area3Events* crown, const engine::GameObject& owner) {
  if (crown) return true;
  engine::Log::Error(owner.name() + ": no crown (crown) to give; the scene data must name its Area3Events");
  return false;
}

}  // namespace

void ShowIfGiven(int talk_flag, Area3Events* crown, const engine::GameObject& owner) {
  if (!Present(crown, owner)) return;
  const GameManager& gm = GM();
  // Given but not taken shows it; not yet given, or already taken, hides it.
  crown->gameObject()->SetActive(gm.Flag(talk_flag) && !gm.Flag(crown->event_index));
}

void Give(int talk_flag, Area3Events* crown, const engine::GameObject& owner) {
  GameManager& gm = GM();
  PlaySfx(Sfx::solved);
  gm.SetFlag(talk_flag, true);
  // The flag is set before this test, so the talk counts as done even with no crown to show.
  if (!Present(crown, owner)) return;
  const engine::Vector3 at = crown->transform().position();
  if (AreaData* area = gm.current_area_data.get()) area->SpawnFromPool(kSparklePool, at.xy());
  crown->gameObject()->SetActive(true);
}

// Given in frame 900, a press in 900 is dropped and one in 901 counts.
bool PressEndedTheScene(uint64_t given_frame) { return engine::Time::frameCount() == given_frame; }

}  // namespace game::royal_crown
