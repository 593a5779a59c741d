#pragma once
/// An item lying in a room: the action takes it (into the held items, its progress flag set) and shows its
/// remark, or, bound the other way, only shows and hides the remark. Taken once per saved game: the flag
/// keeps it away on every later visit. Nothing is saved here; the next room entry saves it.
#include <string>

#include "game/ui/AreaEvent.h"

namespace game {

class UI_Level;
struct SO_Item;

class Area3Events : public AreaEvent {
 public:
  const SO_Item* it_ = nullptr;  ///< the item given; not owned
  int event_index = 0;           ///< progress flag: taken
  engine::Ref<UI_Level> ui;
  std::string phrase;            ///< the remark, Spanish
  std::string phrase_english;
  std::string phrase_ita;

  /// Taken before (flag event_index): the pick-up deactivates itself.
  void Awake() override;
  /// While activable: hides a shown text box, or shows it and types the remark (the player held still).
  void ShowText();
  /// While activable: sound 13, the item joins the held items, the flag is set, the remark shows and the box
  /// closes one real second after it has been typed, the prompt icon goes and the pick-up deactivates. With
  /// the text box already showing a line, the press only closes that line.
  void AddItem();
  /// Hides the text box (the trigger's exit hook).
  void Hide();
  /// Hides the player's prompt icon.
  void UnactiveCandle();
  /// Destroys the pick-up's object.
  void Des();
};

}  // namespace game
