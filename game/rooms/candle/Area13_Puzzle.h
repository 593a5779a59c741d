#pragma once
/// The Wax Corridor's candle: when the room is made, after its set-up has placed her, the candle she took
/// in the gallery (ProgressFlag::candle_is_almas) is put back into her hand, lit: the player's `mask_vela`,
/// its small warm light and the mask inside which the corridor's floor and walls are drawn.
#include "engine/core/Component.h"

namespace game {

struct SO_Item;

class Area13_Puzzle : public engine::Component {
 public:
  const SO_Item* vela = nullptr;  ///< the candle; not owned

  /// Needs the room's player: place this object after the room's set-up (AreaData) in the file.
  void Awake() override;
};

}  // namespace game
