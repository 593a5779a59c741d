#pragma once
/// The Night Ward's answer panels: the choice ("Take this soul along?", accept or decline) and the refusal
/// ("You already carry a soul.", one button). A soul opens one after its last page and holds the player
/// still; every answer lets her walk again. The controls are picked on the first frame by platform: the
/// touch buttons on phones, the controller prompts on desktop, switched to keyboard prompts by onKeyboard
/// when no controller is connected.
#include "engine/core/Component.h"
#include "engine/data/EventHook.h"

namespace game {

class Area8Event;

class UI_Hospital : public engine::Component {
 public:
  engine::Ref<Area8Event> current_soul;   ///< the soul whose panel shows (empty until one opens)
  engine::Ref<engine::GameObject> options;     ///< the choice panel
  engine::Ref<engine::GameObject> not_result;  ///< the refusal panel
  engine::Ref<engine::GameObject> btn, btn2;   ///< touch buttons (android, ios)
  engine::Ref<engine::GameObject> xbox_g;      ///< controller prompts of the choice panel (desktop)
  engine::Ref<engine::GameObject> button;      ///< touch-only control: shown on phones, hidden on desktop
  engine::Ref<engine::GameObject> xbox_g2;     ///< controller prompts of the refusal panel (desktop)
  engine::EventHook onKeyboard;                ///< desktop without a controller: keyboard prompts instead

  /// The platform's controls, and the player let go.
  void Start() override;

  /// Accept: sound 2, the soul's flag and ProgressFlag::soul_follows set, the soul joins, the panel closes.
  void AcceptHelp();
  /// Decline: the panel closes with sound 2; talking to the soul again replays its pages.
  void DeclineHelp();
  /// Closes the refusal panel.
  void NotEnabled();
  /// Lets the player walk and frees the soul to be talked to again.
  void EndAction();

  /// A soul's joining sentence is said for this many seconds of game time: no soul starts a page over it.
  void HoldSentence(double seconds);
  bool SentenceShowing() const;

 private:
  double sentence_until_ = 0;
};

}  // namespace game
