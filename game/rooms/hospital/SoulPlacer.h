#pragma once
/// Where a soul of the Night Ward is laid to rest (with its Area8_Event2 on the same object). On creation
/// the spot is gone until its soul has joined her (flag `index_to_activate`); it waits while that soul has
/// not been placed (flag `index_soul_event_done`); once placed, only the placed soul shows, on every visit.
#include "engine/core/Component.h"

namespace game {

class SoulPlacer : public engine::Component {
 public:
  int index_to_activate = 0;      ///< progress flag: the spot is available
  int index_soul_event_done = 0;  ///< progress flag: a soul rests here

  void Awake() override;
};

}  // namespace game
