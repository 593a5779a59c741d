#pragma once
/// The Night Ward's trolleys: a spawner that puts a copy of `table` at its own position (no rotation, at the
/// scene's root) on its first frame, and then, counting after every frame, once it has counted `time`
/// frames. A copy thus comes every `time` + 1 frames and follows the frame rate, not the clock. Copies are
/// never taken back: each goes by what it carries (a SpikeMove reaching its limit).
#include "engine/core/Component.h"

namespace game {

class TableHospitalInstancer : public engine::Component {
 public:
  engine::Ref<engine::GameObject> table;  ///< the template copied
  int cont = 0;                           ///< frames counted since the last copy
  int time = 1;                           ///< frames to count before the next copy

  void Start() override;
  void LateUpdate() override;

 private:
  void Release();
  bool reported_ = false;  ///< a spawner without a template says so once
};

}  // namespace game
