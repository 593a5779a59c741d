#pragma once
/// A passage at a room's edge: walking in fires the smoke transition and, half a real second later,
/// loads the next room with the side of entry stored for it. Fires at most once per scene load.
#include "engine/core/Component.h"
#include "game/core/GameTypes.h"

namespace game {

class ChangeScene : public engine::Component {
 public:
  int index = 0;
  bool done = false;
  InstanceDirPlayerPos dir = InstanceDirPlayerPos::neutral;
  bool use_activator_flag = false;
  int event_index = 0;

  void OnTriggerEnter2D(engine::Collider2D* other) override;

 private:
  engine::Routine ChangeArea();
};

}  // namespace game
