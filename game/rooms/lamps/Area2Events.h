#pragma once
/// The action on a lamp of the coloured-lamps parlour, bound to the lamp's interaction trigger: stands a
/// fallen lamp up, or switches a standing one on or off.
#include "game/ui/AreaEvent.h"

namespace engine {
class GameObject;
}

namespace game {

class Area2Events : public AreaEvent {
 public:
  /// light: the lamp's object (it must carry a Lamp). Does nothing while not activable.
  void TurnOnLights(engine::GameObject* light);
};

}  // namespace game
