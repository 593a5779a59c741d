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
  t.Field("interactable", &Selectable::interactable);
  t.Field("transition", &Selectable::transition);
  t.Field("target_graphic", &Selectable::target_graphic);
  t.Field("normal_color", &Selectable::normal_color);
  t.Field("highlighted_color", &Selectable::highlighted_color);
  t.Field("pressed_color", &Selectable::pressed_color);
  t.Field("selected_color", &Selectable::selected_color);
  t.Field("disabled_color", &Selectable::disabled_color);
  t.Field("highlighted_sprite", &Selectable::highlighted_sprite);
  t.Field("pressed_sprite", &Selectable::pressed_sprite);
  t.Field("selected_sprite", &Selectable::selected_sprite);
  t.Field("disabled_sprite", &Selectable::disabled_sprite);
  t.Field("navigation", &Selectable::navigation);
  t.Field("select_on_up", &Selectable::select_on_up);
  t.Field("select_on_down", &Selectable::select_on_down);
  t.Field("select_on_left", &Selectable::select_on_left);
  t.Field("select_on_right", &Selectable::select_on_right);
  t.Field("on_select", &Selectable::on_select);
  t.Method("Select", &Selectable::Select);
}

bool Selectable::IsInteractable() const { return interactable && isActiveAndEnabled(); }

bool Selectable::IsSelected() const {
  const EventSystem* es = EventSystem::current();
  return es && es->currentSelectedGameObject() == gameObject();
}

void Selectable::Select() {
  if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(gameObject());
}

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

Selectable* Selectable::ExplicitNeighbour(MoveDirection d) const {
  switch (d) {
    case MoveDirection::Left: return select_on_left.get();
    case MoveDirection::Up: return select_on_up.get();
    case MoveDirection::Right: return select_on_right.get();
    case MoveDirection::Down: return select_on_down.get();
  }
  return nullptr;
}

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
    if (auto* image = dynamic_cast<Image*>(g)) {
      const Sprite* sprite = nullptr;
      switch (s) {
        case SelectionState::Normal: break;
        case SelectionState::Highlighted: sprite = highlighted_sprite; break;
        case SelectionState::Pressed: sprite = pressed_sprite; break;
        case SelectionState::Selected: sprite = selected_sprite; break;
        case SelectionState::Disabled: sprite = disabled_sprite; break;
      }
      image->SetOverrideSprite(sprite);
    }
  }
}

void Selectable::NotifySelected() { on_select.Invoke(); }

void Selectable::ClearVisualState() {
  hovered_ = pointer_pressed_ = false;
  if (Graphic* g = Target()) {
    g->SetStateTint(Color::White());
    if (auto* image = dynamic_cast<Image*>(g)) image->SetOverrideSprite(nullptr);
  }
}

void Selectable::OnEnable() { UiLists::selectables.Add(this); }

void Selectable::OnDisable() {
  UiLists::selectables.Remove(this);
  ClearVisualState();
}

}  // namespace engine
