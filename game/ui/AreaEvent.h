#pragma once
/// The base of every interactable room object. Its action operations do nothing while `activable` is
/// false; the interaction trigger sets it while the player stands at the object (facing it where needed).
#include "engine/core/Component.h"

namespace game {

class AreaEvent : public engine::Component {
 public:
  bool activable = false;
};

}  // namespace game
