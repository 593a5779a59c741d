#pragma once
/// What the layers below the interface reach of the room's level interface (UI_Level, in game/ui) through
/// the game manager's `ui_level_current`: the player shows its death screen when she dies. The interface
/// itself is UI_Level; this base keeps the player from depending on it.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

class LevelInterface : public engine::Component {
 public:
  engine::Ref<engine::GameObject> die_screen;  ///< shown by Player::Dead
};

}  // namespace game
