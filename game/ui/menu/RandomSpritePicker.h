#pragma once
/// A picture drawn at random from a list when the object is created (the death screen's broken
/// porcelain), and the retry that reloads the room the player was last in.
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Sprite;
}

namespace game {

class RandomSpritePicker : public engine::Component {
 public:
  std::vector<const engine::Sprite*> possible_sprites;  ///< not owned (assets live for the whole run)

  /// Shows one of possible_sprites, drawn uniformly with the engine's generator, on the object's
  /// SpriteRenderer, or on its interface Image when it has no SpriteRenderer. An empty list changes
  /// nothing.
  void Awake() override;
  /// Asks the game manager to reload the scene of last_scene (at the end of the frame).
  void CallRestart();
};

}  // namespace game
