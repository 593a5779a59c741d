#include "engine/app/demo/DemoFocusSwitch.h"

#include "engine/app/demo/DemoWalker.h"
#include "engine/data/Reflect.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"

namespace engine {

PORCELAIN_COMPONENT(DemoFocusSwitch) {
  t.Field("events", &DemoFocusSwitch::events, "the event system handed the keys in interface mode");
  t.Field("walker", &DemoFocusSwitch::walker, "the figure handed the keys in walking mode");
  t.Field("first_control", &DemoFocusSwitch::first_control, "selected on entering the interface");
  t.Field("switch_button", &DemoFocusSwitch::switch_button,
          "the input button that switches between the interface and the walker");
  t.Field("leave_button", &DemoFocusSwitch::leave_button, "the input button that gives the keys back to the walker");
  t.Field("interface_mode", &DemoFocusSwitch::interface_mode, "the mode at start; read back for the mode now");
  t.Method("SetInterfaceMode", &DemoFocusSwitch::SetInterfaceMode);
}

void DemoFocusSwitch::SetInterfaceMode(bool on) {
  interface_mode = on;
  if (EventSystem* e = events.get()) {
    e->send_navigation_events = on;
    // Nothing stays highlighted while she walks; entering starts from the first control every time.
    e->SetSelectedGameObject(on ? first_control.get() : nullptr);
  }
  if (DemoWalker* w = walker.get()) w->SetEnabled(!on);
}

void DemoFocusSwitch::Start() {
  // The event system applies its first selection after every Start of this frame, whichever Start ran
  // first, so the starting mode goes through that field rather than a selection it would overwrite.
  if (EventSystem* e = events.get()) e->first_selected_game_object = interface_mode ? first_control.get() : nullptr;
  SetInterfaceMode(interface_mode);
}

void DemoFocusSwitch::Update() {
  if (UiSystem::Get().focusedField()) return;
  if (Input::GetButtonDown(switch_button)) SetInterfaceMode(!interface_mode);
  else if (interface_mode && Input::GetButtonDown(leave_button)) SetInterfaceMode(false);
}

}  // namespace engine
