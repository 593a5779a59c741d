#pragma once
/// A sign or character that says one line in the player's language: the first press shows and types it,
/// the next press after typing closes the box; presses while it types are ignored.
#include <string>

#include "engine/core/Math.h"
#include "game/ui/AreaEvent.h"

namespace game {

class UI_Level;

class Area1Events : public AreaEvent {
 public:
  engine::Ref<UI_Level> ui;
  std::string phrase;                          ///< Spanish
  std::string phrase_english;
  std::string phrase_italian = "Buon giorno.";
  bool use_color = false;                      ///< type in col instead of the box's default colour
  engine::Color col;

  /// Does nothing while not activable.
  void ShowText();
  /// Hides the text box.
  void Hide();
};

}  // namespace game
