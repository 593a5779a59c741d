#pragma once
/// An on/off switch. A click or the submit input flips it; every change of state runs onValueChanged with
/// the new state (as "$value" for calls configured to take it), whether a click, SetIsOn or a write of the
/// isOn field made it; SetIsOnWithoutNotify changes it silently. The check-mark graphic shows while on.
///
/// SetIsOn reports at once. A direct write of the isOn field is reported at the interface's next input
/// pass (the start of the next frame), or when the toggle is next enabled.
#include "engine/core/Object.h"
#include "engine/data/EventHook.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Graphic;

class Toggle : public Selectable {
 public:
  // ---- scene data
  bool isOn = true;
  Ref<Graphic> graphic;  ///< the check mark, shown while on
  EventHook onValueChanged;

  /// Sets the state; when it changes, runs onValueChanged exactly as a click would.
  void SetIsOn(bool on);
  /// Sets the state without running onValueChanged.
  void SetIsOnWithoutNotify(bool on);

  void OnSubmit() override;
  void OnPointerClick() override;

  // ---- interface system use
  /// Reports a state written straight into isOn since the last report.
  void ReportFieldChange();
  bool hasUnreportedChange() const { return reported_ != isOn; }

  void Awake() override;
  void OnEnable() override;

 private:
  void ShowGraphic();
  bool reported_ = true;
};

}  // namespace engine
