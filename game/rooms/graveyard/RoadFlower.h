#pragma once
/// A pale flower on the garden's safe way: her feet use it up, and it leaves a few petals (a pooled effect).
#include "engine/core/Component.h"

namespace game {

class RoadFlower : public engine::Component {
 public:
  int flower_particles = 4;  ///< the room pool of the petals

  /// Her feet ("Feet"): sound 0, the petals, the flower gone.
  void OnTriggerEnter2D(engine::Collider2D* other) override;
};

}  // namespace game
