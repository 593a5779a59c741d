#pragma once
/// The Tea Salon's Hostess, who inspects whoever wants to pass. A press while the text box is hidden: once
/// the dolls have accepted her, "..."; undressed, she is caught (`ld`); dressed, the dolls look at her hands,
/// face, lips and bow in that order and say what they find, stopping at the first item she lacks, and
/// when the last sentence has gone the room runs `onEndWriteFailed` or `onEndWriteSucces`. Passing takes the
/// four doll items from her, bursts stars at four lamps, takes the rose curtain (`wall_flower`) away, plays
/// sound 12 and sets flag dolls_accepted_alma, which the next save keeps; the lamps are out from the next
/// visit on.
#include <string>
#include <vector>

#include "engine/data/EventHook.h"
#include "game/ui/AreaEvent.h"

namespace game {

class LampDetector;
class PrendasPicker;
class UI_Level;
struct SO_Item;

class Area7Events : public AreaEvent {
 public:
  engine::Ref<UI_Level> ui;
  std::vector<const SO_Item*> required_items;  ///< the four doll items; entries 0 to 3 are taken on passing
  engine::Ref<LampDetector> ld;                ///< the detector that makes the dolls attack
  std::vector<engine::Ref<PrendasPicker>> dolls;
  engine::EventHook onEndWriteFailed, onEndWriteSucces;  ///< after the verdict's last sentence has gone
  std::vector<engine::Ref<engine::GameObject>> lamparas;  ///< the lamps' light objects; at least nine
  engine::Ref<engine::GameObject> star_particles;          ///< the burst placed at lamps 0, 6, 7 and 8
  engine::Ref<engine::GameObject> wall_flower;             ///< the rose curtain on the north door

  /// Passed on an earlier visit: the lamps out and the curtain gone from the start.
  void OnEnable() override;
  /// The inspection (see the class comment); nothing while not activable or while the box shows.
  void ShowText();
  /// Hides the text box (the trigger's exit hook).
  void Hide();
  /// The four doll items' flags all set.
  bool CheckGoodDoll() const;
  /// The dolls' verdict in her language, one sentence per item looked at: a praise for each one she has, and
  /// either a rebuke for the first she lacks or, after the bow, leave to pass. Empty in no known language.
  std::vector<std::string> GetDollStringResult() const;
  /// The rewards of passing (see the class comment), without the flag.
  void FinishPuzzle();
  /// The dolls' shout, unless the box already shows something.
  void ShowTextCaught();
  /// Lets the dolls attack: `ld` catches her (for the failed verdict's hook).
  void CallAttackDolls();
  /// Every lamp out: its picture, its parent's animation, its light object.
  void TurnoffLights();

 private:
  engine::GameObject* Box() const;
  engine::GameObject* Lamp(size_t i) const;
};

}  // namespace game
