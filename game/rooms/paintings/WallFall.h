#pragma once
/// The weight of a picture hung on a wall seen from above: the house has no gravity of its own, so once the
/// picture's body is let go (made dynamic) this pulls it down the wall's face, "down" on the screen, until
/// it lands on what stops it (the wall's foot). While its body is kinematic it hangs still.
#include "engine/core/Component.h"

namespace engine {
class Rigidbody2D;
}

namespace game {

class WallFall : public engine::Component {
 public:
  float gravity = 9.8f;  ///< world units per second squared, towards -y
  engine::Ref<engine::Rigidbody2D> body;  ///< found on the object itself on creation

  void Awake() override;
  void FixedUpdate() override;
};

}  // namespace game
