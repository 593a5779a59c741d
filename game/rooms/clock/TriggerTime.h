#pragma once
/// One of the twelve markers on the clock face: a trigger area tagged "TimerTrigger" that tells a hand
/// entering it which number it points at.
#include "engine/core/Component.h"

namespace game {

class TriggerTime : public engine::Component {
 public:
  int value = 0;  ///< the marker's number, 1 to 12
};

}  // namespace game
