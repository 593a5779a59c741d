#pragma once
/// A kill zone: while `activate` is set, the girl dies when her body enters its trigger area. The area is
/// the reach of what the room draws there (a hole in the floor, a doll's bite), so size it to the picture.
#include "engine/core/Component.h"

namespace game {

class AttackTrigger : public engine::Component {
 public:
  bool activate = false;  ///< the zone kills

  void OnTriggerEnter2D(engine::Collider2D* other) override;
};

}  // namespace game
