/*
 * Registers Node with an empty table, having nothing to bind.
 */
#include "game/ui/menu/Node.h"

#include "engine/data/Reflect.h"

namespace game {

PORCELAIN_COMPONENT(Node) {}

}  // namespace game
