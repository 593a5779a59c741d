#pragma once
/// One view (front, back, right, left) of the doll costume; its pieces follow progress flags 12 to 15.
#include "engine/core/Component.h"

namespace game {

class PlayerItemDoll : public engine::Component {
 public:
  engine::Ref<engine::GameObject> lazo;        ///< bow: flag 15
  engine::Ref<engine::GameObject> polvorete;   ///< face powder: flag 13
  engine::Ref<engine::GameObject> guantes;     ///< gloves: flag 14
  engine::Ref<engine::GameObject> labial;      ///< lipstick: flag 12

  /// Shows each piece exactly when its flag is set.
  void Wear();
};

}  // namespace game
