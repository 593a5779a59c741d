#pragma once
/// The options' Full screen switch (desktop only): it shows whether the window fills the screen, F11
/// included, and switching it does what F11 does. The window remembers the choice for the next launch
/// (window.json). Hidden on phones and where there is no window to switch. It lives beside the options (on
/// an object that stays active) so that it follows F11 whenever they show.
#include "engine/core/Component.h"

namespace engine {
class Toggle;
}

namespace game {

class FullscreenSwitch : public engine::Component {
 public:
  engine::Ref<engine::Toggle> toggle;  ///< the switch of the options


  /// Bound to the switch's change: the window goes fullscreen or back, with the switches' click.
  void Apply();

  void OnEnable() override;
  /// Follows F11 pressed while the options show.
  void Update() override;
};

}  // namespace game
