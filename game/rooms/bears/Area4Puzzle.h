#pragma once
/// The nursery's sorting rule. While the puzzle is open (progress flag 5 clear), every physics step it
/// counts the bears on the two rugs: exactly two pink on the pink rug and two blue on the blue one solve it
/// for good (progress value 0 = good_result, sound 12, the key shown, flag 5; the key's pick-up saves). A
/// rug with one bear more or less keeps it open. On its first frame it lays the room out from the saved
/// state: the open arrangement (init_objects[0], with the teams set against each other) or the solved one
/// (good_result), and the key again while it has not been taken (flag 3).
#include <vector>

#include "engine/core/Component.h"

namespace game {

class Bear;
class Bear_Area;

class Area4Puzzle : public engine::Component {
 public:
  enum class puzzle_state { init = 0, bad_result = 1, good_result = 2 };

  puzzle_state state_puzzle = puzzle_state::init;
  std::vector<engine::Ref<engine::GameObject>> init_objects;  ///< [0]: the open arrangement (inactive in the data)
  engine::Ref<engine::GameObject> good_result;                ///< the solved arrangement (inactive in the data)
  engine::Ref<Bear_Area> blue;
  engine::Ref<Bear_Area> pink;
  std::vector<engine::Ref<Bear>> pink_bear;  ///< every bear of the pink team
  std::vector<engine::Ref<Bear>> blue_bear;  ///< every bear of the blue team
  engine::Ref<engine::GameObject> key;       ///< the room's key, inactive until released

  void Start() override;
  void FixedUpdate() override;

  /// Releases the key: sound 12, the key shown, progress flag 5.
  void CallGoodResult();
  /// Sets each bear's enemies: the pink team hunts the blue one and the other way round.
  void BearSetTeams();

 private:
  void DisableBearsOnRugs();
};

}  // namespace game
