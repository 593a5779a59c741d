#pragma once
/// Marks one menu entry for the menu pointer: the pointer is put where this object is.
#include "engine/core/Component.h"

namespace game {

class Node : public engine::Component {};

}  // namespace game
