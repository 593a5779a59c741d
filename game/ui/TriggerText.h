#pragma once
/// A trigger area around an interactable object: watches the player's facing, shows the prompt icon,
/// drives the object's `activable` flag, plays the approach sound, and on desktop builds turns the "AButton"
/// press into the object's action (once per press, re-armed at the end of the frame).
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/EventHook.h"
#include "game/core/GameTypes.h"

namespace game {

class AreaEvent;

class TriggerText : public engine::Component {
 public:
  engine::EventHook exit_action;
  engine::EventHook trigger_action;
  engine::EventHook pressActionButton;
  engine::Ref<AreaEvent> area_event;
  bool need_dir_player = false;
  std::vector<DirPlayerLook> directions;
  bool button_able = true;

  bool SeeObject() const;
  void PausePlayer(bool f);
  void CallButtonAction();

  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerStay2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;
  void OnEnable() override;
  void OnDisable() override;

  /// True while a collider tagged "Player" that entered this area is still in it (and in the world).
  bool PlayerInside() const;
  /// The on-screen action button's press (phone builds): invokes pressActionButton while the player is
  /// inside. ActionButtonRouter calls it; the desktop button goes through CallButtonAction instead.
  void PressFromActionButton();

 private:
  engine::Routine Rearm();
  engine::GameObject* Alarm(const engine::Collider2D* other);
  void SetActivable(bool on);

  std::vector<engine::Ref<engine::Collider2D>> inside_;  ///< the player's colliders now in the area
  engine::Ref<engine::GameObject> alarm_;                ///< the prompt icon of the player who entered
  bool rearm_on_enable_ = false;
};

}  // namespace game
