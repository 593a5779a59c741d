#pragma once
/// Shares the arrow keys between a walking figure and the interface, as the gallery needs both: while the
/// figure walks, the event system neither navigates nor submits and nothing is selected; `switch_button`
/// hands the keys to the interface (the first control is selected and the figure stands still) and back;
/// `leave_button` also gives them back. Neither button acts while an input field is being typed into.
/// Pointers press controls in either mode.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class DemoWalker;
class EventSystem;
class GameObject;

class DemoFocusSwitch : public Component {
 public:
  // ---- scene data
  Ref<EventSystem> events;
  Ref<DemoWalker> walker;
  Ref<GameObject> first_control;       ///< selected on entering the interface
  std::string switch_button = "R1";
  std::string leave_button = "XButton";
  bool interface_mode = false;         ///< the mode at start; read back for the mode now

  /// Gives the keys to the interface (true) or to the walker (false). Bindable.
  void SetInterfaceMode(bool on);

  void Start() override;
  void Update() override;
};

}  // namespace engine
