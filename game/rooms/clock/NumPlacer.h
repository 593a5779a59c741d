#pragma once
/// A number statue of the clock room: the text in the room that shows its Roman numeral.
#include "engine/core/Component.h"

namespace engine {
class Text;
}

namespace game {

class NumPlacer : public engine::Component {
 public:
  engine::Ref<engine::Text> text_num;  ///< a text under a WorldCanvas on the statue
};

}  // namespace game
