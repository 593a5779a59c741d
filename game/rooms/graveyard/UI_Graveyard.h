#pragma once
/// The answer panel of Teo's request ("Help Teo?"). Its controls are picked on the first frame by platform:
/// the two touch buttons on phones, the keyboard and controller prompt on desktop builds. Accepting starts
/// the ghost game; declining closes the panel, and talking to him again replays his request. Either answer
/// lets her walk again.
#include "engine/core/Component.h"

namespace game {

class Area10_1Event;

class UI_Graveyard : public engine::Component {
 public:
  engine::Ref<engine::GameObject> options;      ///< the accept or decline panel
  engine::Ref<engine::GameObject> not_result;   ///< a second panel nothing opens; its button closes it
  engine::Ref<Area10_1Event> roxy_bro;          ///< Teo's talk
  engine::Ref<engine::GameObject> apple_marks;  ///< the game's on-screen marks
  engine::Ref<engine::GameObject> btn, btn2;    ///< touch buttons (android, ios)
  engine::Ref<engine::GameObject> xbox_g;       ///< keyboard and controller prompt (windows, mac)

  /// Shows the controls of the platform and frees the player.
  void Start() override;
  /// Accept: sound 2, the game starts (Teo's CallBackText), the marks show.
  void StartMinigame();
  /// Decline: sound 2, the panel closes.
  void DeclineHelp();
  /// Closes not_result.
  void NotEnabled();
  /// Frees the player.
  void EndAction();
};

}  // namespace game
