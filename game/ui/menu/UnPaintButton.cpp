/*
 * Registers UnPaintButton with an empty table, having nothing to bind.
 */
#include "game/ui/menu/UnPaintButton.h"

#include "engine/data/Reflect.h"

namespace game {

PORCELAIN_COMPONENT(UnPaintButton) {}

}  // namespace game
