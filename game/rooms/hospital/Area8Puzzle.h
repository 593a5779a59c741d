#pragma once
/// The Night Ward's talks. On creation the souls tell their stories if the second talk is open (flag
/// `index_event_second_talk`), and the ward's nurse opens her pages once the house's five flags are set:
/// the souls Nico, Lia and Bruno at rest (ProgressFlag::nico_at_rest, lia_at_rest, bruno_call_made), Teo's
/// goodbye said (teo_key_taken) and his drawing on the wall (drawing_hung). ActiveSecondTalk opens the
/// second talk, once, and saves.
#include <vector>

#include "engine/core/Component.h"

namespace game {

class Area8Event;

class Area8Puzzle : public engine::Component {
 public:
  std::vector<engine::Ref<Area8Event>> souls;  ///< the souls whose second talk opens together
  int index_event_second_talk = 0;              ///< progress flag: the second talk is open
  engine::Ref<Area8Event> checker_soul;         ///< the nurse

  void Awake() override;

  /// The states the souls start this visit in (see the class comment).
  void Init();
  /// Opens the second talk unless it is open already: the flag, every soul's story, a save.
  void ActiveSecondTalk();

 private:
  void OpenSouls();
};

}  // namespace game
