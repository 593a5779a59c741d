#include "engine/ui/EventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiLists.h"

namespace engine {

PORCELAIN_COMPONENT(EventSystem) {
  t.Field("firstSelectedGameObject", &EventSystem::firstSelectedGameObject);
  t.Field("horizontalAxis", &EventSystem::horizontalAxis);
  t.Field("verticalAxis", &EventSystem::verticalAxis);
  t.Field("submitButton", &EventSystem::submitButton);
  t.Field("sendNavigationEvents", &EventSystem::sendNavigationEvents);
  t.Field("moveThreshold", &EventSystem::moveThreshold);
  t.Field("repeatDelay", &EventSystem::repeatDelay);
  t.Field("inputActionsPerSecond", &EventSystem::inputActionsPerSecond);
  t.Method("SetSelectedGameObject", &EventSystem::SetSelectedGameObject);
}

EventSystem* EventSystem::current() {
  const auto& all = UiLists::event_systems.items();
  return all.empty() ? nullptr : all.back();
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
  first_pending_ = false;
  if (selected_.get() == go) return;
  selected_ = go;
  if (!go) return;
  if (Selectable* s = go->GetComponent<Selectable>()) s->NotifySelected();
}

Selectable* EventSystem::currentSelectable() const {
  GameObject* go = selected_.get();
  if (!go || !go->activeInHierarchy()) return nullptr;
  Selectable* s = go->GetComponent<Selectable>();
  return s && s->isActiveAndEnabled() ? s : nullptr;
}

void EventSystem::ApplyFirstSelection() {
  if (!first_pending_) return;
  first_pending_ = false;
  // A selection made by another component's Start wins over the scene's first selection.
  if (currentSelectedGameObject()) return;
  SetSelectedGameObject(firstSelectedGameObject.get());
}

void EventSystem::Start() { first_pending_ = true; }

void EventSystem::Update() { ApplyFirstSelection(); }

void EventSystem::OnEnable() { UiLists::event_systems.Add(this); }

void EventSystem::OnDisable() { UiLists::event_systems.Remove(this); }

}  // namespace engine
