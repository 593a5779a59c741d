#pragma once
/// A locked door: a solid obstacle that opens on contact with the player once its key's flag is set.
/// Without the key nothing opens, nothing is saved, and onLocked answers the bump (a rattle and a line).
#include "engine/core/Component.h"
#include "engine/data/EventHook.h"

namespace engine {
class Animator;
}

namespace game {

class Door : public engine::Component {
 public:
  int index_event_key_needed = 0;
  int index_event_door = 0;
  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::GameObject> trigger;
  engine::EventHook onLocked;

  void Awake() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};

}  // namespace game
