/*
 * Keeps the selected object and answers which event system is current. Enabled systems register in
 * a shared list whose last entry current() returns. Start only marks the first selection as
 * pending; Update, or an earlier direct call of ApplyFirstSelection, applies it unless something
 * is already selected, and a call of SetSelectedGameObject cancels it.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiLists.h"

namespace engine {

PORCELAIN_COMPONENT(EventSystem) {
  t.Field("first_selected_game_object", &EventSystem::first_selected_game_object,
          "the control selected when the interface starts");
  t.Field("horizontal_axis", &EventSystem::horizontal_axis, "input axis that moves the selection left and right");
  t.Field("vertical_axis", &EventSystem::vertical_axis, "input axis that moves the selection up and down");
  t.Field("submit_button", &EventSystem::submit_button, "input button that presses the selected control");
  t.Field("send_navigation_events", &EventSystem::send_navigation_events,
          "false: keyboard and controller neither move nor submit");
  t.Field("move_threshold", &EventSystem::move_threshold, "an axis counts as pushed beyond this");
  t.Field("repeat_delay", &EventSystem::repeat_delay, "seconds (real time) a held direction waits before repeating");
  t.Field("input_actions_per_second", &EventSystem::input_actions_per_second, "repeats per second after the delay");
  t.Method("SetSelectedGameObject", &EventSystem::SetSelectedGameObject);
}

EventSystem* EventSystem::current() {
  const auto& all = UiLists::event_systems.items();
  return all.empty() ? nullptr : all.back();
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
  // Cleared even when go is null or already selected, so an explicit clear also cancels a pending
  // first selection.
  first_pending_ = false;
  if (selected_.get() == go) return;
  // Stored before NotifySelected, so code run from there already sees the new selection.
  selected_ = go;
  if (!go) return;
  if (Selectable* s = go->GetComponent<Selectable>()) s->NotifySelected();
}

// Checked on each call, since the object may have been hidden or its control disabled after it was
// selected; the selection itself stays stored while this returns nullptr.
Selectable* EventSystem::currentSelectable() const {
  GameObject* go = selected_.get();
  if (!go || !go->activeInHierarchy()) return nullptr;
  Selectable* s = go->GetComponent<Selectable>();
  return s && s->isActiveAndEnabled() ? s : nullptr;
}

void EventSystem::ApplyFirstSelection() {
  if (!first_pending_) return;
  // Cleared ahead of the early return too, so an existing selection also ends the pending state.
  first_pending_ = false;
  // A selection made by another component's Start wins over the scene's first selection.
  if (currentSelectedGameObject()) return;
  SetSelectedGameObject(first_selected_game_object.get());
}

void EventSystem::Start() { first_pending_ = true; }

void EventSystem::Update() { ApplyFirstSelection(); }

void EventSystem::OnEnable() { UiLists::event_systems.Add(this); }

void EventSystem::OnDisable() { UiLists::event_systems.Remove(this); }

}  // namespace engine
