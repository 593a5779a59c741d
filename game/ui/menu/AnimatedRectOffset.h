#pragma once
/// Lets an animation controller move an interface element. Interface layout does not read positions, but
/// the Animator's position tracks write them; each frame after animation this adds the object's local
/// position (reference pixels, y up as in the world) to the anchored position the scene data gave the
/// rect. The credits roll climbs the screen this way.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class AnimatedRectOffset : public engine::Component {
 public:
  /// Remembers the scene data's anchored position.
  void Awake() override;
  /// Moves the rect by the animated position (after the frame's animation, before drawing).
  void LateUpdate() override;

 private:
  engine::Vector2 base_{};
};

}  // namespace game
