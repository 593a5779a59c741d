#pragma once
/// A doll's head that homes in on the girl once woken (`activate`, set by the room that knocks it loose):
/// every frame it turns its body to face her, every physics step it moves towards her at a speed drawn on
/// its first frame from [0.5, 3] units per second. A head never woken neither turns nor moves. It kills
/// through what else it carries (a kill zone), not by itself.
#include "engine/core/Component.h"

namespace engine {
class Rigidbody2D;
}

namespace game {

class Doll_head : public engine::Component {
 public:
  bool activate = false;                     ///< chasing; set at run time by the room
  engine::Ref<engine::Rigidbody2D> rb2d;     ///< its own body, looked up on the first frame (for its facing)
  engine::Ref<engine::GameObject> target;    ///< the girl, looked up on the first frame
  float speed = 5;                           ///< units per second; drawn again on the first frame

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
};

}  // namespace game
