#pragma once
/// A circle of lamplight on the Tea Salon's carpet: the dolls see whoever steps into it. The first time
/// the girl's body is in its trigger area it fires (once per visit, whatever she wears or has passed): the
/// dolls shout and fall apart, and sounds 27 and 28 play.
#include "engine/core/Component.h"

namespace game {

class Area7Events;

class LampDetector : public engine::Component {
 public:
  engine::Ref<Area7Events> doll_detector;  ///< the room's inspection, whose dolls attack
  bool activate = false;                   ///< has fired (runtime)

  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerStay2D(engine::Collider2D* other) override;
  /// Caught: the shout, every doll falls apart, sounds 27 and 28.
  void ActionTrigger();

 private:
  void Catch(engine::Collider2D* other);
};

}  // namespace game
