/*
 * Runs a button's on_click hook and remembers the frame of the last accepted press.
 */
#include "engine/ui/Button.h"

#include "engine/core/Time.h"
#include "engine/data/Reflect.h"

namespace engine {

PORCELAIN_COMPONENT_BASE(Button, Selectable) {
  t.Field("on_click", &Button::on_click, "calls run when the button is pressed");
  t.Method("Press", &Button::Press);
}

void Button::Press() {
  if (!IsInteractable()) return;
  // Stored before the hook runs, so a handler asking pressedThisFrame() already gets true.
  clicked_ = true;
  clicked_frame_ = Time::frameCount();
  on_click.Invoke();
}

// clicked_ keeps the initial clicked_frame_ of 0 from counting as a press in frame 0.
bool Button::pressedThisFrame() const { return clicked_ && clicked_frame_ == Time::frameCount(); }

}  // namespace engine
