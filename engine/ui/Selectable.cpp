/*
 * Works out which state a control is in and shows it on its target graphic as a tint or a swapped
 * sprite. The pointer flags live here, but the selection belongs to the event system and is asked
 * for each time. CurrentState ranks the states and ApplyState paints the result, so a changed flag
 * or colour shows once ApplyState runs again. Enabling and disabling add the control to and remove
 * it from the shared list of selectables.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/data/Reflect.h"
#include "engine/render/Sprite.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiLists.h"

namespace engine {

PORCELAIN_ENUM(SelectableTransition, {"None", 0}, {"ColorTint", 1}, {"SpriteSwap", 2});
PORCELAIN_ENUM(NavigationMode, {"None", 0}, {"Automatic", 1}, {"Explicit", 2});

PORCELAIN_COMPONENT(Selectable) {
  t.Field("interactable", &Selectable::interactable,
          "false: the control cannot be selected or pressed, and shows disabled_color");
  t.Field("transition", &Selectable::transition,
          "how a state shows: None, ColorTint (the colours below) or SpriteSwap (the sprites)");
  t.Field("target_graphic", &Selectable::target_graphic, "null: the Graphic on this object");
  t.Field("normal_color", &Selectable::normal_color, "tint when neither selected, pressed nor disabled");
  t.Field("highlighted_color", &Selectable::highlighted_color, "tint while the pointer is over it");
  t.Field("pressed_color", &Selectable::pressed_color, "tint while pressed");
  t.Field("selected_color", &Selectable::selected_color, "tint while it is the current selection");
  t.Field("disabled_color", &Selectable::disabled_color, "tint while not interactable");
  t.Field("highlighted_sprite", &Selectable::highlighted_sprite,
          "sprite swap under the pointer; null keeps the image's own sprite");
  t.Field("pressed_sprite", &Selectable::pressed_sprite,
          "sprite swap while pressed; null keeps the image's own sprite");
  t.Field("selected_sprite", &Selectable::selected_sprite,
          "sprite swap while selected; null keeps the image's own sprite");
  t.Field("disabled_sprite", &Selectable::disabled_sprite,
          "sprite swap while not interactable; null keeps the image's own sprite");
  t.Field("navigation", &Selectable::navigation,
          "how keys and sticks move on from here: None, Automatic or Explicit (the select_on fields)");
  t.Field("select_on_up", &Selectable::select_on_up, "the control up from here, under Explicit navigation");
  t.Field("select_on_down", &Selectable::select_on_down, "the control down from here, under Explicit navigation");
  t.Field("select_on_left", &Selectable::select_on_left, "the control left of here, under Explicit navigation");
  t.Field("select_on_right", &Selectable::select_on_right, "the control right of here, under Explicit navigation");
  t.Field("on_select", &Selectable::on_select, "runs when this control becomes the current selection");
  t.Method("Select", &Selectable::Select);
}

// Switching off the component or its object counts as not interactable too, whatever the scene
// field says.
bool Selectable::IsInteractable() const { return interactable && isActiveAndEnabled(); }

// Compares game objects, not components, and is false while there is no current event system.
bool Selectable::IsSelected() const {
  const EventSystem* es = EventSystem::current();
  return es && es->currentSelectedGameObject() == gameObject();
}

// Changes nothing on the control itself; without a current event system the call has no effect.
void Selectable::Select() {
  if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(gameObject());
}

// The order of the tests is the ranking. A selected control under the pointer reads Selected, not
// Highlighted, and one that is pressed as well reads Pressed. A control that is not interactable
// reads Disabled even if its pointer flags are still set.
SelectionState Selectable::CurrentState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointer_pressed_) return SelectionState::Pressed;
  if (IsSelected()) return SelectionState::Selected;
  if (hovered_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

Graphic* Selectable::Target() const {
  if (Graphic* g = target_graphic.get()) return g;
  return GetComponent<Graphic>();
}

// Returns the link as it stands, null or switched off included; FindSelectable does the passing
// over.
Selectable* Selectable::ExplicitNeighbour(MoveDirection d) const {
  switch (d) {
    case MoveDirection::Left: return select_on_left.get();
    case MoveDirection::Up: return select_on_up.get();
    case MoveDirection::Right: return select_on_right.get();
    case MoveDirection::Down: return select_on_down.get();
  }
  return nullptr;
}

// With transition None the graphic is left as it is, so a tint or sprite set earlier stays.
void Selectable::ApplyState() {
  Graphic* g = Target();
  if (!g) return;
  const SelectionState s = CurrentState();
  if (transition == SelectableTransition::ColorTint) {
    const Color* c = &normal_color;
    switch (s) {
      case SelectionState::Normal: c = &normal_color; break;
      case SelectionState::Highlighted: c = &highlighted_color; break;
      case SelectionState::Pressed: c = &pressed_color; break;
      case SelectionState::Selected: c = &selected_color; break;
      case SelectionState::Disabled: c = &disabled_color; break;
    }
    g->SetStateTint(*c);
  } else if (transition == SelectableTransition::SpriteSwap) {
    // A target that is not an Image, such as a Text, has no sprite to swap and is left alone.
    if (auto* image = dynamic_cast<Image*>(g)) {
      const Sprite* sprite = nullptr;
      switch (s) {
        case SelectionState::Normal: break;
        case SelectionState::Highlighted: sprite = highlighted_sprite; break;
        case SelectionState::Pressed: sprite = pressed_sprite; break;
        case SelectionState::Selected: sprite = selected_sprite; break;
        case SelectionState::Disabled: sprite = disabled_sprite; break;
      }
      // Null, for Normal or an unset state sprite, removes the override, and activeSprite falls
      // back to the image's own sprite.
      image->SetOverrideSprite(sprite);
    }
  }
}

void Selectable::NotifySelected() { on_select.Invoke(); }

// Resets both tint and sprite whatever the transition is, so a look left from an earlier
// transition goes too. It writes to the graphic directly: going through ApplyState on a disabled
// control would paint the Disabled look instead.
void Selectable::ClearVisualState() {
  hovered_ = pointer_pressed_ = false;
  if (Graphic* g = Target()) {
    g->SetStateTint(Color::White());
    if (auto* image = dynamic_cast<Image*>(g)) image->SetOverrideSprite(nullptr);
  }
}

void Selectable::OnEnable() { UiLists::selectables.Add(this); }

// An override must call this, as InputField does, or the control stays in the list and keeps its
// hover and press flags for when it is enabled again.
void Selectable::OnDisable() {
  UiLists::selectables.Remove(this);
  ClearVisualState();
}

}  // namespace engine
