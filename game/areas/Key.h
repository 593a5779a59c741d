#pragma once
/// A key lying in a room: taking it sets its flag, saves and shows a pooled effect; a taken key never
/// comes back. A key is not an item: it never enters the held items, and the inventory shows it apart
/// (KeyRing) while its door is still shut. onTaken runs once it is taken (the line she says about it).
#include "engine/core/Component.h"
#include "engine/data/EventHook.h"

namespace game {

class Key : public engine::Component {
 public:
  int index_event = 0;
  int index_from_pool = 0;
  engine::EventHook onTaken;

  void Awake() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
};

}  // namespace game
