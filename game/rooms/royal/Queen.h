#pragma once
/// The Queen of Glass on her throne of ice. The first talk plays her illustrated scene (`cine`); its end
/// gives her crown (bind `ActiveMedallon` to the scene's onClose), which sets her talk flag. Later talks
/// type her line; unlike the King's, a press never closes it: leaving her area does (`Hide`).
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "game/ui/AreaEvent.h"

namespace game {

class Area3Events;
class CinematicUi;
class UI_Level;

class Queen : public AreaEvent {
 public:
  engine::Ref<UI_Level> ui;
  std::string phrase;  ///< her line after the first talk, Spanish
  std::string phrase_english;
  std::string phrase_italian;
  int index_queen_talk = 0;  ///< progress flag: she has given her crown
  engine::Ref<CinematicUi> cine;
  engine::Ref<Area3Events> crown;

  /// The crown lies by her exactly while given and not taken.
  void Awake() override;

  /// The action press, while activable and the text box is hidden: her scene the first time, her line
  /// after.
  void ShowText();
  /// Hides the text box (the trigger's exit hook).
  void Hide();
  /// Gives the crown: sound 12, the talk flag, the room's pool 0 at the crown, the crown shown.
  void ActiveMedallon();

 private:
  uint64_t crown_given_frame_ = UINT64_MAX;  ///< the frame ActiveMedallon ran in
};

}  // namespace game
