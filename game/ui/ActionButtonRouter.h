#pragma once
/// The on-screen action button's way into the room (phone builds and `--platform android`): bound to the
/// button's on_click, it hands the press to the pressActionButton hook of every interaction trigger the
/// player stands in, the same hook through which the "AButton" input reaches them on windows. So a room's
/// scene data routes both inputs once, per trigger, to its area events, which act only while activable.
#include <vector>

#include "engine/core/Component.h"

namespace game {

class TriggerText;

class ActionButtonRouter : public engine::Component {
 public:
  /// Forwards one press. Does nothing on desktop builds, where each trigger reads "AButton" itself (a press
  /// must not act twice). Triggers are visited in creation order; a hook may switch others off.
  void Press();

 private:
  std::vector<engine::Ref<TriggerText>> scratch_;
};

}  // namespace game
