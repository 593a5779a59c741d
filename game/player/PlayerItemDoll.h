#pragma once
/// One view (front, back, right, left) of the doll costume; its pieces follow the doll-item flags
/// (ProgressFlag::lipstick, face_powder, gloves, bow).
#include "engine/core/Component.h"

namespace game {

class PlayerItemDoll : public engine::Component {
 public:
  engine::Ref<engine::GameObject> lazo;        ///< ProgressFlag::bow
  engine::Ref<engine::GameObject> polvorete;   ///< ProgressFlag::face_powder
  engine::Ref<engine::GameObject> guantes;     ///< ProgressFlag::gloves
  engine::Ref<engine::GameObject> labial;      ///< ProgressFlag::lipstick

  /// Shows each piece exactly when its flag is set.
  void Wear();
};

}  // namespace game
