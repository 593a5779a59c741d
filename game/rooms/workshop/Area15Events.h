#pragma once
/// The last room's paged speech: each press shows the next page in the text box (the player held still
/// while it types); the press after the last page closes the box and opens the ending choice. Walking away
/// (HideText) starts the pages over and closes the choice. The choice's answers load an ending through
/// ChangeScene, bound in scene data.
#include <string>
#include <vector>

#include "game/ui/AreaEvent.h"

namespace game {

class UI_Level;

class Area15Events : public AreaEvent {
 public:
  engine::Ref<UI_Level> ui;
  std::vector<std::string> phrase;  ///< Spanish pages; its length is the number of pages in every language
  std::vector<std::string> phrase_english;
  std::vector<std::string> phrase_ita;
  engine::Ref<engine::GameObject> ending_activator;  ///< the ending choice, shown after the last page
  int current_text = 0;                              ///< the next page to show

  /// While activable: the next page, or after the last one the ending choice. A press while a page still
  /// types moves the counter on without typing, so that page is skipped. Presses while the choice is open
  /// are left to the choice.
  void ShowText();
  /// Pages back to the first, text box hidden, ending choice closed.
  void HideText();
  /// Loads the scene of that build index.
  void ChangeScene(int next_scene);
};

}  // namespace game
