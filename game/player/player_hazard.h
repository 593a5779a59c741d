#pragma once
/// A plain deadly trigger area: the player dies when she enters it.
#include "engine/core/Component.h"

namespace game {

class player_hazard : public engine::Component {
 public:
  void OnTriggerEnter2D(engine::Collider2D* other) override;
};

}  // namespace game
