/*
 * Polls the named buttons and invokes a hook for the first one found down, once a delay has passed
 * and no other screen claims the press.
 */
#include "game/ui/menu/InputButtonHook.h"

#include "engine/core/Time.h"
#include "engine/data/Reflect.h"
#include "engine/input/Input.h"
#include "game/core/GameManager.h"
#include "game/ui/PausePanel.h"
#include "game/ui/controls/ControlsBoard.h"

namespace game {

PORCELAIN_COMPONENT(InputButtonHook) {
  t.Field("buttons", &InputButtonHook::buttons);
  t.Field("arm_after", &InputButtonHook::arm_after);
  t.Field("onPressed", &InputButtonHook::onPressed);
}

// With arm_after at 0.5 and enabling at 10.0, presses count from 10.5.
void InputButtonHook::OnEnable() { armed_at_ = engine::Time::realtimeSinceStartup() + arm_after; }

void InputButtonHook::Update() {
  if (engine::Time::realtimeSinceStartup() < armed_at_) return;
  if (GameManager::instance && GM().paused.HeldBy(PauseHold::pause_panel)) return;
  // The press that closed the panel can still read as down in this frame.
  if (PausePanel::ClosedThisFrame()) return;
  // The Controls board's keys: it closes on them or binds them.
  if (ControlsBoard::Busy()) return;
  for (const std::string& b : buttons) {
    if (engine::Input::GetButtonDown(b)) {
      onPressed.Invoke();
      return;
    }
  }
}

}  // namespace game
