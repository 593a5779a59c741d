#pragma once
/// The answer controls of the ending choice, picked by platform on the first frame: the two touch
/// buttons on phones, the keyboard and controller prompt on desktop builds. Showing them frees the player.
#include "engine/core/Component.h"
#include "engine/data/EventHook.h"

namespace engine {
class GameObject;
}

namespace game {

class EndBoxes : public engine::Component {
 public:
  engine::Ref<engine::GameObject> end1, end2;  ///< touch buttons (android, ios)
  engine::Ref<engine::GameObject> xbox;        ///< keyboard and controller prompt (windows, mac)
  engine::EventHook Yes, No;                   ///< the two answers, bound in scene data

  /// android, ios: shows end1 and end2 and clears paused; windows and mac: shows xbox and clears paused.
  void Start() override;
  /// The answer controls (the touch buttons, the prompt's buttons) call these; each runs its hook.
  void CallYes() { Yes.Invoke(); }
  void CallNo() { No.Invoke(); }
};

}  // namespace game
