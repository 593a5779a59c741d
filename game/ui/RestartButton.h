#pragma once
/// The death screen's retry: reloads the room the player was last in. The game manager lives in the
/// start scene, out of reach of a room's scene data, so the retry control binds this instead.
#include "engine/core/Component.h"

namespace game {

class RestartButton : public engine::Component {
 public:
  /// Asks the game manager to reload the scene of last_scene (at the end of the frame).
  void CallRestart();
};

}  // namespace game
