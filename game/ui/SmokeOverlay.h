#pragma once
/// The smoke transition drawn on the interface. The smoke controller fades a SpriteRenderer; the
/// overlay's child keeps a disabled one for the animation to write into and an Image that is drawn, and
/// this component hands the animated colour to the Image after animation, every frame.
#include "engine/core/Component.h"

namespace engine {
class Image;
class SpriteRenderer;
}  // namespace engine

namespace game {

class SmokeOverlay : public engine::Component {
 public:
  engine::Ref<engine::SpriteRenderer> animated;  ///< what the smoke controller writes (never drawn)
  engine::Ref<engine::Image> image;              ///< what the player sees

  void LateUpdate() override;
};

}  // namespace game
