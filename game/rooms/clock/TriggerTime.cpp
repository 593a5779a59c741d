/*
 * Registers a face marker's number with reflection; it stays 0 unless set.
 */
#include "game/rooms/clock/TriggerTime.h"

#include "engine/data/Reflect.h"

namespace game {

PORCELAIN_COMPONENT(TriggerTime) {
  t.Field("value", &TriggerTime::value, "the marker's number on the clock face, 1 to 12");
}

}  // namespace game
