#pragma once
/// Sister Ines's telephone. While the soul that wants it follows her (flag `index_to_use`) and the call
/// has not been made (flag `index_completed`), the press makes the call: the cinematic `cine` plays, the
/// call is marked made, the companion soul goes (ProgressFlag::soul_follows cleared) and the telephone's
/// own object is switched off for the rest of the visit. Otherwise the press opens its line, and the next
/// press after typing closes it. The call is made once: later visits only show the line.
#include <string>

#include "game/ui/AreaEvent.h"

namespace game {

class CinematicUi;
class UI_Level;

class Telephone : public AreaEvent {
 public:
  std::string phrase;  ///< its line, Spanish
  std::string phrase_english;
  std::string phrase_ita;
  engine::Ref<UI_Level> ui;
  int index_to_use = 0;    ///< progress flag that makes the call possible
  int index_completed = 0; ///< progress flag: the call has been made
  engine::Ref<CinematicUi> cine;

  /// The action press, while activable (see the class comment).
  void ShowText();
  /// Hides the text box.
  void Hide();

 private:
  void MakeCall();
};

}  // namespace game
