#pragma once
/// One lamp of the coloured-lamps parlour: it may lie fallen (dark) until the player stands it up; a
/// standing lamp is lit while its light object is active in the hierarchy.
#include "engine/core/Component.h"

namespace game {

class Lamp : public engine::Component {
 public:
  bool stand = false;                        ///< upright; false for a lamp that starts fallen
  engine::Ref<engine::GameObject> light_obj;  ///< the lamp's light; lit while active in the hierarchy

  /// A fallen lamp is dark: its light goes out before anything looks at the lights.
  void Awake() override;

  /// Lit now: the light object exists and is active in the hierarchy.
  bool IsLit() const;
};

}  // namespace game
