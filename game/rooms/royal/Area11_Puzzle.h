#pragma once
/// The Hall of Two Thrones' pair of crown stands. When the second crown is placed (Check, called by each
/// CrownPlacer), the hall's key appears with sound 12 and the room's pool 0, flag 46 is set and both
/// crowns leave her inventory; from then on both crowns stand on their cushions on every visit, and the key
/// lies there until it is taken (flag 47). Nothing is saved here: the key saves when taken.
#include "engine/core/Component.h"

namespace game {

struct SO_Item;

class Area11_Puzzle : public engine::Component {
 public:
  engine::Ref<engine::GameObject> queen_crown;  ///< the crown shown on the glass cushion
  engine::Ref<engine::GameObject> king_crown;   ///< the crown shown on the velvet cushion
  engine::Ref<engine::GameObject> key;          ///< inactive in the data
  const SO_Item* q_crown = nullptr;             ///< the item taken from her inventory; not owned
  const SO_Item* k_crown = nullptr;

  /// Both placed before (flag 46): both crowns shown, and the key unless taken (flag 47).
  void Awake() override;
  /// Nothing once solved or while a cushion is empty; otherwise releases the key (see above).
  void Check();
};

}  // namespace game
