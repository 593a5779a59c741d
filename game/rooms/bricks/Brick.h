#pragma once
/// A toy brick the girl can slide only sideways: after every frame it is put back to the height it had on
/// its first frame. About half the bricks show a painted star (drawn on the first frame).
#include "engine/core/Component.h"

namespace game {

class Brick : public engine::Component {
 public:
  float y = 0;                          ///< the world height it keeps, taken on the first frame
  engine::Ref<engine::GameObject> star;  ///< the star, shown on about half of the bricks

  void Start() override;
  void LateUpdate() override;
};

}  // namespace game
