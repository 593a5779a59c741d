#include "game/rooms/clock/TriggerTime.h"

#include "engine/data/Reflect.h"

namespace game {

PORCELAIN_COMPONENT(TriggerTime) { t.Field("value", &TriggerTime::value); }

}  // namespace game
