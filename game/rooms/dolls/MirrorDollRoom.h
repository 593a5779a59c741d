#pragma once
/// The Tea Salon's tall mirror. A press reads its description a sentence at a time; while she carries any
/// doll item (lipstick, face powder, gloves, bow) the press after the second-last sentence closes the box
/// and opens the dress-up choice instead (UI_DollRoom), and without any she hears the last sentence too.
/// Dressed, it says so; once the dolls have accepted her (flag dolls_accepted_alma) it has only a closing
/// remark. Its state lives with the room: every visit before the inspection is passed starts undressed.
#include <string>
#include <vector>

#include "game/ui/AreaEvent.h"

namespace game {

class UI_DollRoom;
class UI_Level;

enum class MirrorState { desvestida = 0, vestida = 1, puzzle_completado = 2 };

class MirrorDollRoom : public AreaEvent {
 public:
  MirrorState mirror_state = MirrorState::desvestida;
  engine::Ref<UI_DollRoom> ui_dollroom;
  engine::Ref<UI_Level> ui;
  std::vector<std::string> phrase;  ///< Spanish sentences; its length counts the sentences in every language
  std::vector<std::string> phrase_english;
  std::vector<std::string> phrase_italian;
  int current_text = 0;  ///< the next sentence

  /// Passed before (flag dolls_accepted_alma): only the closing remark from now on.
  void Awake() override;
  /// The action press (see the class comment); nothing while not activable.
  void ShowText();
  /// Walking away: the box hides, and an undressed reading starts over.
  void Hide();
  /// Any of the four doll items' flags, lipstick first.
  bool Has_items_to_dress() const;
  /// Frees her (the delayed call after the closing remark is put away).
  void ActiveC();
};

}  // namespace game
