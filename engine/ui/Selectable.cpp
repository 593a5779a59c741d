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
  t.Field("targetGraphic", &Selectable::targetGraphic);
  t.Field("normalColor", &Selectable::normalColor);
  t.Field("highlightedColor", &Selectable::highlightedColor);
  t.Field("pressedColor", &Selectable::pressedColor);
  t.Field("selectedColor", &Selectable::selectedColor);
  t.Field("disabledColor", &Selectable::disabledColor);
  t.Field("highlightedSprite", &Selectable::highlightedSprite);
  t.Field("pressedSprite", &Selectable::pressedSprite);
  t.Field("selectedSprite", &Selectable::selectedSprite);
  t.Field("disabledSprite", &Selectable::disabledSprite);
  t.Field("navigation", &Selectable::navigation);
  t.Field("selectOnUp", &Selectable::selectOnUp);
  t.Field("selectOnDown", &Selectable::selectOnDown);
  t.Field("selectOnLeft", &Selectable::selectOnLeft);
  t.Field("selectOnRight", &Selectable::selectOnRight);
  t.Field("onSelect", &Selectable::onSelect);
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
  if (Graphic* g = targetGraphic.get()) return g;
  return GetComponent<Graphic>();
}

Selectable* Selectable::ExplicitNeighbour(MoveDirection d) const {
  switch (d) {
    case MoveDirection::Left: return selectOnLeft.get();
    case MoveDirection::Up: return selectOnUp.get();
    case MoveDirection::Right: return selectOnRight.get();
    case MoveDirection::Down: return selectOnDown.get();
  }
  return nullptr;
}

void Selectable::ApplyState() {
  Graphic* g = Target();
  if (!g) return;
  const SelectionState s = CurrentState();
  if (transition == SelectableTransition::ColorTint) {
    const Color* c = &normalColor;
    switch (s) {
      case SelectionState::Normal: c = &normalColor; break;
      case SelectionState::Highlighted: c = &highlightedColor; break;
      case SelectionState::Pressed: c = &pressedColor; break;
      case SelectionState::Selected: c = &selectedColor; break;
      case SelectionState::Disabled: c = &disabledColor; break;
    }
    g->SetStateTint(*c);
  } else if (transition == SelectableTransition::SpriteSwap) {
    if (auto* image = dynamic_cast<Image*>(g)) {
      const Sprite* sprite = nullptr;
      switch (s) {
        case SelectionState::Normal: break;
        case SelectionState::Highlighted: sprite = highlightedSprite; break;
        case SelectionState::Pressed: sprite = pressedSprite; break;
        case SelectionState::Selected: sprite = selectedSprite; break;
        case SelectionState::Disabled: sprite = disabledSprite; break;
      }
      image->SetOverrideSprite(sprite);
    }
  }
}

void Selectable::NotifySelected() { onSelect.Invoke(); }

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
