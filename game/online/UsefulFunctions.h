#pragma once
/// The two cloud buttons of the options panel: store the progress in the platform's saved-game slot, or
/// fetch it back. Each shows its first status message on every platform; the rest happens on android
/// while the player is signed in (PlayGames_Manager).
#include "engine/core/Component.h"

namespace game {

class UsefulFunctions : public engine::Component {
 public:
  void SaveToCloud();
  void LoadFromCloud();
};

}  // namespace game
