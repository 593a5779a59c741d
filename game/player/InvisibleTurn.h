#pragma once
/// Shows each object of a group only while the player is within distance of it (things her light reveals).
#include <vector>

#include "engine/core/Component.h"

namespace game {

class Player;

class InvisibleTurn : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> group;
  float distance = 1;
  engine::Ref<Player> pl;  ///< set by the room set-up

  void FixedUpdate() override;
};

}  // namespace game
