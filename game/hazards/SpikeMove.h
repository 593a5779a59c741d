#pragma once
/// A straight mover: every physics step it moves `speed` × step along the world x axis, whatever its own
/// rotation. Once its x reaches `limit` it either starts over at `init_point` (`return_point`) or is
/// destroyed. A mover must reach its limit (positive speed, limit ahead of it) or it lives for ever.
#include "engine/core/Component.h"

namespace game {

class SpikeMove : public engine::Component {
 public:
  float speed = 0;                           ///< world units per second along x; positive moves east
  float limit = 18;                          ///< the world x at which the run ends
  bool return_point = false;                 ///< at the limit, go back to init_point instead of being destroyed
  engine::Ref<engine::GameObject> init_point;  ///< where a returning mover starts over

  void FixedUpdate() override;
};

}  // namespace game
