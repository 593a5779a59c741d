#pragma once
/// The coloured-lamps parlour's beam: every frame it tints the beam with the mix of the lit lamps, and
/// when exactly the blue and the red lamp are lit (purple) it solves the room for good: the beam and the
/// capsule vanish with the room's pooled effect, a sound plays, ProgressFlag::lamps_solved is set and the
/// game saved. A room entered with it set starts solved, silently.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class Area2Puzzle : public engine::Component {
 public:
  engine::Ref<engine::GameObject> l_blue;    ///< the blue lamp's light object
  engine::Ref<engine::GameObject> l_red;
  engine::Ref<engine::GameObject> l_yellow;
  engine::Color red, yellow, blue, orange, purple, brown, green, null_col;
  engine::Ref<engine::SpriteRenderer> line_light;  ///< the beam; its colour shows the mix
  bool completed = false;
  engine::Ref<engine::GameObject> capsule;    ///< removed when the room is solved

  void Start() override;
  void Update() override;

  /// Recolours the beam from the lights now and solves the room on purple; nothing once completed.
  void SetLightColorSprite();

 private:
  void Solve();
  void HideSolvedObjects();
};

}  // namespace game
