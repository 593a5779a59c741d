#pragma once
/// The gallery's rules. First puzzle: six crooked portraits; when all six hang straight, the flowers come
/// out of the bare nails and every portrait falls from the wall showing its number. Second puzzle: the two
/// empty frames; with the right painting in each, the dust rises and the room changes to its second
/// scenery for good (ProgressFlag::gallery_second_puzzle, saved by the next save: nothing is saved here).
/// The first puzzle is not kept: every visit before the change starts with the portraits as the room
/// hangs them.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace game {

class Area5Event;
class Area5Event_4;
struct SO_Item;

class Area5Puzzle : public engine::Component {
 public:
  /// How many portraits must hang straight: the rule counts exactly this many.
  static constexpr int kPortraits = 6;

  std::vector<engine::Ref<Area5Event>> cuadros_down;  ///< the turnable portraits (six)
  engine::Ref<engine::GameObject> particles_star;     ///< a template, copied at each portrait as it falls
  engine::Ref<engine::GameObject> flower_group;       ///< shown when the first puzzle is solved
  engine::Ref<Area5Event_4> first_cuadro;             ///< frame I
  engine::Ref<Area5Event_4> second_cuadro;            ///< frame II
  const SO_Item* it1 = nullptr;                       ///< what frame I must hold; not owned
  const SO_Item* it2 = nullptr;                       ///< what frame II must hold
  engine::Ref<engine::GameObject> Dust;               ///< shown while the scenery changes
  bool puzzle_completed = false;                      ///< the second puzzle is solved
  engine::Ref<engine::GameObject> first_scenario;
  engine::Ref<engine::GameObject> second_scenario;

  /// Shows the scenery the progress asks for: the second once the frames were solved, else the first
  /// (the other is hidden, so the second never shows before its flag).
  void OnEnable() override;

  /// Solves the first puzzle when exactly kPortraits portraits hang straight: the flowers and sound 12, then
  /// each portrait, in list order, falls (Area5Event::CompletedPuzz1) and gets its collider, to land on.
  void CheckPuzzle1();
  /// Solves the second puzzle when frame I holds it1 and frame II it2, once: sounds 12 and 22, the flag set
  /// (not saved) and the change of scenery started.
  void CheckPuzzle2();
  /// The dust, 0.8 s of real time, then the first scenery gives way to the second; ends a frame later.
  engine::Routine ChangeScenario();
};

}  // namespace game
