#pragma once
/// New game, asked first when it would write over a played game (NewGameWouldReplace): the question comes
/// up over the menu, whose front it hides so the selection cannot wander behind it, and starts on its No.
/// Yes runs onNewGame (the reset, the play time and the first room); No puts the menu back as it was, on
/// the New game button, and touches nothing: the save stays as it is. Otherwise New game starts at once. Bound from the menu's controls: New game's click calls Ask, the question's buttons Yes
/// and No (and its button hook, X and Escape, No).
#include "engine/core/Component.h"
#include "engine/data/EventHook.h"

namespace game {

class NewGameQuestion : public engine::Component {
 public:
  engine::Ref<engine::GameObject> question;         ///< the question panel
  engine::Ref<engine::GameObject> front;            ///< the menu's front, hidden while it asks
  engine::Ref<engine::GameObject> no_button;        ///< selected when it asks
  engine::Ref<engine::GameObject> new_game_button;  ///< selected again after a No
  engine::EventHook onNewGame;

  void Ask();
  void Yes();
  void No();
  bool IsAsking() const;
};

}  // namespace game
