#pragma once
/// A spawner that keeps releasing copies of a template at random heights: after every frame it counts one
/// frame, and once it has counted `time` frames it releases a copy (at its own local x, a height drawn from
/// [min, max], no rotation, at the scene's root) and starts counting again. A release thus comes every
/// `time` + 1 frames, never on the first one, and follows the frame rate, not the clock. The copies are
/// never pooled: each is removed by what it carries (a SpikeMove reaching its limit).
#include "engine/core/Component.h"

namespace game {

class SpikeInstancer : public engine::Component {
 public:
  engine::Ref<engine::GameObject> spike;  ///< the template released
  int cont = 0;                           ///< frames counted since the last release
  int time = 1;                           ///< frames to count before the next release
  float max = 0;                          ///< the highest world y of a release
  float min = 0;                          ///< the lowest world y of a release

  void LateUpdate() override;

 private:
  bool reported_ = false;  ///< a spawner without a template says so once
};

}  // namespace game
