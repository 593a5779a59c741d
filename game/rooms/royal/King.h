#pragma once
/// The King of Cards on his high chair, guarded by rings of spinning cards (`shuriken_group`). The first
/// talk plays his illustrated scene (`cine`) and puts his cards away; the scene's end gives his crown
/// (bind `ActiveMedallon` to the scene's onClose), which sets his talk flag. From then on a talk types his
/// line and the next press closes it; his cards are gone on every later visit.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "game/ui/AreaEvent.h"

namespace game {

class Area3Events;
class CinematicUi;
class UI_Level;

class King : public AreaEvent {
 public:
  engine::Ref<UI_Level> ui;
  std::string phrase;  ///< his line after the first talk, Spanish
  std::string phrase_english;
  std::string phrase_italian;
  int index_king_talk = 0;  ///< progress flag: he has given his crown
  engine::Ref<CinematicUi> cine;
  engine::Ref<Area3Events> crown;
  engine::Ref<engine::GameObject> shuriken_group;

  /// The crown lies by him exactly while given and not taken; once given, his cards are gone.
  void Awake() override;

  /// The action press, while activable: the first talk starts his scene and puts his cards away; later
  /// talks open his line, and a press while it shows closes it.
  void ShowText();
  /// Hides the text box (the trigger's exit hook).
  void Hide();
  /// Gives the crown: sound 12, the talk flag, the room's pool 0 at the crown, the crown shown.
  void ActiveMedallon();
  /// Starts putting the cards away (DissapearCards), once per visit.
  void DissapearCards_f();
  /// The cards lose their edge at once; once his scene has closed they shrink into his chair in 25 steps
  /// a tenth of a second apart, and the group is switched off.
  engine::Routine DissapearCards();

 private:
  bool putting_away_ = false;  ///< DissapearCards has started in this visit
  uint64_t crown_given_frame_ = UINT64_MAX;  ///< the frame ActiveMedallon ran in
};

}  // namespace game
