#pragma once
/// A decoration that answers the player's touch: when she walks into its trigger area it fires its
/// animator's "action" trigger and, with use_sound, plays one effect.
#include "engine/core/Component.h"
#include "game/core/Progress.h"

namespace engine {
class Animator;
}

namespace game {

class Animate_simpleObj : public engine::Component {
 public:
  engine::Ref<engine::Animator> anim;  ///< found on the object itself on the first frame
  bool use_sound = false;
  int sound = Index(Sfx::porcelain_creak);  ///< effect played with use_sound

  void Start() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
};

}  // namespace game
