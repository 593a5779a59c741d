#pragma once
/// An apple stump of the garden's orchard: the apples on it are taken one at a time from the front of the
/// list by the ghosts that reach it. When the last one goes, the stump leaves the minigame's list of
/// stumps the light may pick. Once Teo's episode is over (ProgressFlag::teo_episode_over) the stump shows
/// no apples at all.
#include <vector>

#include "engine/core/Component.h"

namespace game {

class Area10_1Puzzle;

class Tronco : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> apples;  ///< taken from the front
  bool empty = false;                                   ///< set once the last apple is gone
  engine::Ref<Area10_1Puzzle> puzzle;

  /// Episode over: hides the apples and forgets them.
  void Awake() override;
  /// Hides the first apple and drops it from the list; the emptied stump leaves the puzzle's stumps.
  /// False, with a line in the log, when there is no apple left.
  bool TakeAnApple();
};

}  // namespace game
