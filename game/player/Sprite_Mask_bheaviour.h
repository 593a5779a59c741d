#pragma once
/// A sprite mask that attaches itself to the player's light, so the part of her inside it stays visible.
#include "engine/core/Component.h"

namespace game {

class Sprite_Mask_bheaviour : public engine::Component {
 public:
  void Start() override;
};

}  // namespace game
