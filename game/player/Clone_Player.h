#pragma once
/// A mirrored copy of the player (a reflection) that walks with the same touch joystick input.
#include "engine/core/Component.h"

namespace engine {
class Animator;
class Joystick;
class Rigidbody2D;
}  // namespace engine

namespace game {

class Clone_Player : public engine::Component {
 public:
  float speed = 1;
  engine::Ref<engine::Joystick> stick;
  engine::Ref<engine::Rigidbody2D> rb2d;
  engine::Ref<engine::Animator> anim;
  bool invertX = false;
  bool invertY = false;
  bool calm = false;

  void Start() override;
  void FixedUpdate() override;
};

}  // namespace game
