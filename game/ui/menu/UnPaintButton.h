#pragma once
/// A marker on menu buttons; enabling it changes nothing.
#include "engine/core/Component.h"

namespace game {

class UnPaintButton : public engine::Component {
 public:
  /// Does nothing.
  void OnEnable() override {}
};

}  // namespace game
