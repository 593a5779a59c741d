/*
 * Keeps a switch's value, its check mark and its change event in step. The event is run by SetIsOn
 * alone, which compares with reported_, the value last announced, and so also catches direct
 * writes of is_on.
 */
#include "engine/ui/Toggle.h"

#include "engine/data/Reflect.h"
#include "engine/ui/Graphic.h"

namespace engine {

PORCELAIN_COMPONENT_BASE(Toggle, Selectable) {
  t.Field("is_on", &Toggle::is_on, "whether the switch is on");
  t.Field("graphic", &Toggle::graphic, "the check mark, shown while on");
  t.Field("on_value_changed", &Toggle::on_value_changed,
          "calls run when it is switched, with the new value as \"$value\"");
  t.Method("SetIsOn", &Toggle::SetIsOn);
  t.Method("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify);
}

// The state the toggle wakes with counts as announced, so loading runs no event.
void Toggle::Awake() { reported_ = is_on; }

void Toggle::OnEnable() {
  Selectable::OnEnable();
  ReportFieldChange();
  ShowGraphic();
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic.get()) g->SetShown(is_on);
}

void Toggle::SetIsOn(bool on) {
  is_on = on;
  ShowGraphic();
  if (reported_ == on) return;
  // Stored before the call, so a listener that sets the same value again returns early instead of
  // recursing.
  reported_ = on;
  on_value_changed.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  is_on = on;
  reported_ = on;
  ShowGraphic();
}

void Toggle::ReportFieldChange() {
  if (reported_ != is_on) SetIsOn(is_on);
  else ShowGraphic();
}

void Toggle::OnSubmit() {
  if (IsInteractable()) SetIsOn(!is_on);
}

void Toggle::OnPointerClick() {
  if (IsInteractable()) SetIsOn(!is_on);
}

}  // namespace engine
