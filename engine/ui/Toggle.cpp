#include "engine/ui/Toggle.h"

#include "engine/data/Reflect.h"
#include "engine/ui/Graphic.h"

namespace engine {

PORCELAIN_COMPONENT_BASE(Toggle, Selectable) {
  t.Field("isOn", &Toggle::isOn);
  t.Field("graphic", &Toggle::graphic);
  t.Field("onValueChanged", &Toggle::onValueChanged);
  t.Method("SetIsOn", &Toggle::SetIsOn);
  t.Method("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify);
}

void Toggle::Awake() { reported_ = isOn; }

void Toggle::OnEnable() {
  Selectable::OnEnable();
  ReportFieldChange();
  ShowGraphic();
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic.get()) g->SetShown(isOn);
}

void Toggle::SetIsOn(bool on) {
  isOn = on;
  ShowGraphic();
  if (reported_ == on) return;
  reported_ = on;
  onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn = on;
  reported_ = on;
  ShowGraphic();
}

void Toggle::ReportFieldChange() {
  if (reported_ != isOn) SetIsOn(isOn);
  else ShowGraphic();
}

void Toggle::OnSubmit() {
  if (IsInteractable()) SetIsOn(!isOn);
}

void Toggle::OnPointerClick() {
  if (IsInteractable()) SetIsOn(!isOn);
}

}  // namespace engine
