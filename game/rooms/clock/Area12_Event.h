#pragma once
/// The clockkeeper of the clock room: one sentence per press of the action input, in its own colour; the
/// press after the last sentence closes the box, and the next starts again. Once progress flag
/// index_change_event is set (when the room loads), a second sequence is told instead.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/ui/AreaEvent.h"

namespace game {

class UI_Level;

class Area12_Event : public AreaEvent {
 public:
  engine::Ref<UI_Level> ui;
  std::vector<std::string> sentences_esp;
  std::vector<std::string> sentences_english;
  std::vector<std::string> sentences_ita;
  std::vector<engine::Color> c;            ///< one colour per sentence of the first sequence
  std::vector<std::string> current_list;   ///< the sequence chosen when the room loads
  std::vector<engine::Color> c_current;
  std::vector<std::string> sentences_esp_res;
  std::vector<std::string> sentences_english_res;
  std::vector<std::string> sentences_ita_res;
  std::vector<engine::Color> c_res;
  int index_change_event = 0;              ///< progress flag that switches to the second sequence
  int cont = 0;                            ///< the next sentence

  void Awake() override;

  /// Shows the next sentence (ignored while the box is still typing); after the last one, hides the box.
  /// Does nothing while not activable.
  void ShowText();
  /// Closes the text box and rewinds the sequence.
  void Hide();
};

}  // namespace game
