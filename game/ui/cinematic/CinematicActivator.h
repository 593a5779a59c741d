#pragma once
/// A trigger area that starts a story sequence the first time the player walks into it. Once its progress
/// flag is set (bind `ActiveEvent` to the sequence's onClose), the area is gone from later visits.
#include "engine/core/Component.h"

namespace game {

class CinematicUi;

class CinematicActivator : public engine::Component {
 public:
  engine::Ref<CinematicUi> cine;
  int index_event = 0;    ///< progress flag: the sequence has been seen
  bool only_one = false;  ///< set once the sequence has started in this visit (or was seen before)

  /// Seen before (flag index_event): the area deactivates itself.
  void Awake() override;
  /// A girl who appears inside the area (a new game starts on the room set-up under it) starts the
  /// sequence here, before her first physics step, rather than at the contact that step reports.
  void Start() override;
  /// The player's first entry in this visit activates the sequence's object, which then plays it.
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  /// Marks the sequence as seen (progress flag index_event); not saved here.
  void ActiveEvent();

 private:
  void Fire();
};

}  // namespace game
