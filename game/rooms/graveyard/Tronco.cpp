/*
 * Keeps the apple list in step with what is on screen: TakeAnApple hides and erases the front
 * entry together, and Awake empties the list so that later calls return false.
 */
#include "game/rooms/graveyard/Tronco.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "game/core/GameManager.h"
#include "game/rooms/graveyard/Area10_1Puzzle.h"

namespace game {

PORCELAIN_COMPONENT(Tronco) {
  t.Field("apples", &Tronco::apples);
  t.Field("empty", &Tronco::empty);
  t.Field("puzzle", &Tronco::puzzle);
}

void Tronco::Awake() {
  if (!GM().Flag(ProgressFlag::teo_episode_over)) return;
  for (const auto& apple : apples)
    if (engine::GameObject* a = apple.get()) a->SetActive(false);
  apples.clear();
}

bool Tronco::TakeAnApple() {
  if (apples.empty()) {
    engine::Log::Info("tronco vacio");
    return false;
  }
  // An entry whose object is gone still counts as an apple. With three entries, three calls return
  // true and the fourth returns false.
  if (engine::GameObject* a = apples.front().get()) a->SetActive(false);
  apples.erase(apples.begin());
  if (apples.empty() && !empty) {
    // This shrinks the puzzle's vector in place, so positions in it from this stump onwards do not
    // survive the call.
    if (Area10_1Puzzle* p = puzzle.get()) std::erase_if(p->troncos, [this](const engine::Ref<Tronco>& t) { return t.get() == this; });
    empty = true;
  }
  return true;
}

}  // namespace game
