#pragma once
/// Runs a hook when one of a few named input buttons goes down (the credits' skip: "AButton" or
/// "XButton"), once the screen has been up for a moment, so a press meant for the screen before it
/// does not also act here. The moment counts from every enabling: a panel shown again waits again. While a
/// room's pause panel or a Controls board is open the presses are theirs, and the hook ignores them.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/EventHook.h"

namespace game {

class InputButtonHook : public engine::Component {
 public:
  std::vector<std::string> buttons;  ///< input button names
  float arm_after = 0.5f;            ///< seconds of real time after enabling during which presses are ignored
  engine::EventHook onPressed;

  /// Starts the arming delay.
  void OnEnable() override;
  /// Runs onPressed at most once per frame, however many of the buttons went down together.
  void Update() override;

 private:
  double armed_at_ = 0;
};

}  // namespace game
