#pragma once
/// Runs a hook once when an animator reaches a state: the credits roll returns to the menu on its last
/// frame this way, since animation clips carry no calls of their own.
#include <string>

#include "engine/core/Component.h"
#include "engine/data/EventHook.h"

namespace engine {
class Animator;
}

namespace game {

class AnimatorStateHook : public engine::Component {
 public:
  engine::Ref<engine::Animator> animator;  ///< null: the Animator on this object
  std::string state;                       ///< the state whose arrival runs onReached
  engine::EventHook onReached;

  /// Looks once per frame, after animation; runs onReached the first time the state is current.
  void LateUpdate() override;

 private:
  bool fired_ = false;
};

}  // namespace game
