#pragma once
/// A cushion on a pedestal where one crown belongs. Pressed with that crown taken (flag `index_crown`), it
/// shows the crown on the cushion (sound 43), tells the hall's `puzzle` and says its finishing line; with
/// the crown already there it only says that line; without the crown it says what the cushion waits for.
/// A crown placed alone is not kept there on a later visit (it stays in her inventory, to be placed
/// again): only the pair, once both are placed, stays for good (Area11_Puzzle).
#include <string>

#include "engine/core/Component.h"
#include "game/ui/AreaEvent.h"

namespace game {

class Area11_Puzzle;
class UI_Level;

class CrownPlacer : public AreaEvent {
 public:
  int index_crown = 0;                    ///< pick-up flag of the crown that belongs here
  engine::Ref<engine::GameObject> crown;  ///< the crown shown on the cushion; inactive in the data
  std::string phrase;                     ///< said while she has no crown for it, Spanish
  std::string phrase_english;
  std::string phrase_ita;
  engine::Ref<UI_Level> ui;
  engine::Ref<Area11_Puzzle> puzzle;
  std::string finish_phrase;              ///< said with the crown on the cushion, Spanish
  std::string finish_phrase_english;
  std::string finish_phrase_ita;

  /// The action press, while activable.
  void PutCrown();
  /// The finishing line: a shown box hides (unless it is still typing); a hidden one shows and types it.
  void Write_FinishResult();
  /// The waiting line, the same way.
  void Write_FailResult();
  /// Hides the text box (the trigger's exit hook).
  void Hide();

 private:
  void Write(const std::string& es, const std::string& en, const std::string& it);
};

}  // namespace game
