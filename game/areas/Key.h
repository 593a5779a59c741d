#pragma once
/// A key lying in a room: taking it sets its flag, saves and shows a pooled effect; a taken key never
/// comes back.
#include "engine/core/Component.h"

namespace game {

class Key : public engine::Component {
 public:
  int index_event = 0;
  int index_from_pool = 0;

  void Awake() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
};

}  // namespace game
