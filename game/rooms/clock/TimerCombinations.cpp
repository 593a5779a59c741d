/*
 * Registers the three integers of a plain record with reflection, each 0 unless set.
 */
#include "game/rooms/clock/TimerCombinations.h"

#include "engine/data/Reflect.h"

namespace game {

PORCELAIN_RECORD(TimerCombinations) {
  r.Field("h1", &TimerCombinations::h1);
  r.Field("h2", &TimerCombinations::h2);
  r.Field("h3", &TimerCombinations::h3);
}

}  // namespace game
