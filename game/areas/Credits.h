#pragma once
/// The credits roll: its ChangeScene (bound in the credits scene) returns to the main menu.
#include "engine/core/Component.h"

namespace game {

class Credits : public engine::Component {
 public:
  void ChangeScene();
};

}  // namespace game
