/*
 * Registers the component's single text reference with reflection as text_num.
 */
#include "game/rooms/clock/NumPlacer.h"

#include "engine/data/Reflect.h"
#include "engine/ui/Text.h"

namespace game {

PORCELAIN_COMPONENT(NumPlacer) { t.Field("text_num", &NumPlacer::text_num); }

}  // namespace game
