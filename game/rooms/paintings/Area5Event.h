#pragma once
/// A crooked portrait of the gallery. Each press turns it a quarter turn; while it hangs straight its small
/// light shows. When the last of the six comes straight, the puzzle makes every portrait fall: its picture
/// becomes its number ("I" or "II"), drops from its nail with its light and the portrait can no longer be
/// turned.
#include "engine/core/Component.h"
#include "game/ui/AreaEvent.h"

namespace engine {
class Sprite;
}

namespace game {

class Area5Puzzle;

class Area5Event : public AreaEvent {
 public:
  /// A quarter turn, in degrees, about the axis out of the screen.
  static constexpr float kQuarterTurn = 90;

  engine::Ref<engine::GameObject> Image_Square;  ///< the picture itself: it turns and, solved, falls
  engine::Ref<engine::GameObject> correct_light;  ///< shown while the portrait hangs straight
  bool correct_placed = false;                     ///< it hangs straight
  engine::Ref<Area5Puzzle> puzzle;
  const engine::Sprite* number = nullptr;          ///< what the picture shows once it has fallen; not owned

  /// A portrait hung straight in the room's data counts as straight; any other hides its light.
  void Awake() override;
  /// While activable: a quarter turn (sound 25); straight again (the angle read back, truncated to whole
  /// degrees, is 0): the light, the count and the puzzle's check; otherwise no light and no count.
  void Rotate();
  /// The fall: a star burst here, the picture turned to its number, its body let go (dynamic), the picture
  /// taken off the portrait with the light riding on it, and the portrait itself put away.
  void CompletedPuzz1();

  /// The picture's angle as the game reads it back: in [0, 360), truncated to whole degrees.
  static int ReadBackAngle(float degrees);
};

}  // namespace game
