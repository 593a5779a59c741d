/*
 * Exposes the gate flag that derived events test before acting.
 */
#include "game/ui/AreaEvent.h"

#include "engine/data/Reflect.h"

namespace game {

PORCELAIN_COMPONENT(AreaEvent) { t.Field("activable", &AreaEvent::activable); }

}  // namespace game
