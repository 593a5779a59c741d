#pragma once
/// An on/off switch. A click or the submit input flips it; every change of state runs on_value_changed with
/// the new state (as "$value" for calls configured to take it), whether a click, SetIsOn or a write of the
/// is_on field made it; SetIsOnWithoutNotify changes it silently. The check-mark graphic shows while on.
///
/// SetIsOn reports at once. A direct write of the is_on field is reported at the interface's next input
/// pass (the start of the next frame), or when the toggle is next enabled.
#include "engine/core/Object.h"
#include "engine/data/EventHook.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Graphic;

class Toggle : public Selectable {
 public:
  // ---- scene data
  bool is_on = true;
  Ref<Graphic> graphic;  ///< the check mark, shown while on
  EventHook on_value_changed;

  /// Sets the state; when it changes, runs on_value_changed exactly as a click would.
  void SetIsOn(bool on);
  /// Sets the state without running on_value_changed.
  void SetIsOnWithoutNotify(bool on);

  void OnSubmit() override;
  void OnPointerClick() override;

  // ---- interface system use
  /// Reports a state written straight into is_on since the last report.
  void ReportFieldChange();
  bool hasUnreportedChange() const { return reported_ != is_on; }

  void Awake() override;
  void OnEnable() override;

 private:
  void ShowGraphic();
  bool reported_ = true;
};

}  // namespace engine
