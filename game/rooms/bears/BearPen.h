#pragma once
/// Keeps the pushable bears on the floor they can be sorted on: after every frame a bear pushed past the
/// pen's edge is put back on it. The pen stands well clear of the walls and the furniture (wider than the
/// girl), so she can always walk round behind a bear and push it back out: no bear gets stuck in a corner
/// or against a wall, whatever the controls (keys, stick or touch joystick) that push it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class Bear;

class BearPen : public engine::Component {
 public:
  engine::Vector2 min;                 ///< the pen's lower-left corner, world units
  engine::Vector2 max;                 ///< its upper-right corner
  std::vector<engine::Ref<Bear>> bears;  ///< the bears kept in it

  void LateUpdate() override;
};

}  // namespace game
