#pragma once
// Stand-ins the fixture room binds its hooks to: a counter of hook calls and an area event whose action
// counts only while it is activable, as every room's area events do.
#include "engine/core/Component.h"
#include "game/ui/AreaEvent.h"

namespace game {

class HookProbe : public engine::Component {
 public:
  static inline int sign_enter = 0, sign_exit = 0, sign_press = 0, lamp_enter = 0;
  static void Reset() { sign_enter = sign_exit = sign_press = lamp_enter = 0; }
  void SignEnter() { ++sign_enter; }
  void SignExit() { ++sign_exit; }
  void SignPress() { ++sign_press; }
  void LampEnter() { ++lamp_enter; }
};

class TestAreaEvent : public AreaEvent {
 public:
  int acted = 0;
  void Act() {
    if (!activable) return;
    ++acted;
  }
};

}  // namespace game
