#pragma once
/// A drifter: every physics step it moves towards `pivot_goal` at `speed`, never past it, so it lands on
/// the goal exactly; the step after it lands it is back at `init`, and drifts again, for ever.
#include "engine/core/Component.h"

namespace game {

class river_mark : public engine::Component {
 public:
  engine::Ref<engine::GameObject> init;        ///< the start point
  engine::Ref<engine::GameObject> pivot_goal;  ///< the goal point
  float speed = 1;                             ///< units per second

  void FixedUpdate() override;
};

}  // namespace game
