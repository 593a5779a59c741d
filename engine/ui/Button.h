#pragma once
/// A pressable control: a click (a pointer pressed and released on it, or the submit input while it is
/// selected) runs on_click. The on-screen action button is a Button; the game may also ask whether it was
/// clicked in the current frame.
#include <cstdint>

#include "engine/data/EventHook.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable {
 public:
  // ---- scene data
  EventHook on_click;

  /// Clicks the button as a pointer or the submit input would: runs on_click, if interactable.
  void Press();
  /// True for the whole frame in which the button was clicked (pointer release, submit or Press).
  bool pressedThisFrame() const;
  /// True while a pointer holds the button down.
  bool isHeld() const { return pointerPressed(); }

  void OnSubmit() override { Press(); }
  void OnPointerClick() override { Press(); }

 private:
  uint64_t clicked_frame_ = 0;
  bool clicked_ = false;
};

}  // namespace engine
