/*
 * Registers the test components' methods under string names, through which the fixture room's
 * hooks reach them.
 */
#include "tests/game/ui/TestComponents.h"

#include "engine/data/Reflect.h"

namespace game {

PORCELAIN_COMPONENT(HookProbe) {
  t.Method("SignEnter", &HookProbe::SignEnter);
  t.Method("SignExit", &HookProbe::SignExit);
  t.Method("SignPress", &HookProbe::SignPress);
  t.Method("LampEnter", &HookProbe::LampEnter);
}

// Names AreaEvent as well, because TestAreaEvent derives from it and not directly from Component.
PORCELAIN_COMPONENT_BASE(TestAreaEvent, AreaEvent) { t.Method("Act", &TestAreaEvent::Act); }

}  // namespace game
