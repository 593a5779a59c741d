#pragma once
/// A floor switch that turns a light on and off: each step onto it clicks (sound 15) and toggles
/// `light_obj`; stepping off changes only the switch's picture.
#include "game/rooms/switches/Interruptor.h"

namespace game {

class Interruptor_Light : public Interruptor {
 public:
  engine::Ref<engine::GameObject> light_obj;  ///< the light it switches

  void EnterTrigger() override;
};

}  // namespace game
