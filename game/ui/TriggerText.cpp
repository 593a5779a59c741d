#include "game/ui/TriggerText.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/data/Reflect.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "game/audio/Audio_manager.h"
#include "game/core/GameManager.h"
#include "game/player/Player.h"
#include "game/ui/AreaEvent.h"

namespace game {

PORCELAIN_COMPONENT(TriggerText) {
  t.Field("exit_action", &TriggerText::exit_action,
          "runs when she leaves the area, or turns away with need_dir_player");
  t.Field("trigger_action", &TriggerText::trigger_action,
          "runs when she enters the area (facing the object, with need_dir_player)");
  t.Field("pressActionButton", &TriggerText::pressActionButton,
          "runs when the action button is pressed while she is inside");
  t.Field("area_event", &TriggerText::area_event, "the room event whose activable follows her being there");
  t.Field("need_dir_player", &TriggerText::need_dir_player,
          "she must face the object (one of directions) to be prompted");
  t.Field("directions", &TriggerText::directions, "the facings from which she sees the object");
  t.Field("button_able", &TriggerText::button_able,
          "the action button is armed (off for the rest of the frame after a press)");
  t.Method("PausePlayer", &TriggerText::PausePlayer);
  t.Method("CallButtonAction", &TriggerText::CallButtonAction);
}

namespace {

bool IsPlayer(const engine::Collider2D* other) {
  return other && other->gameObject() && other->gameObject()->CompareTag("Player");
}

// The player's collider may sit on her root or on a child of it.
Player* PlayerOf(const engine::Collider2D* other) {
  for (engine::GameObject* go = other->gameObject(); go;) {
    if (Player* p = go->GetComponent<Player>()) return p;
    engine::Transform* parent = go->transform().parent();
    go = parent ? parent->gameObject() : nullptr;
  }
  return nullptr;
}

}  // namespace

bool TriggerText::SeeObject() const {
  const DirPlayerLook facing = GM().dir_player;
  return std::find(directions.begin(), directions.end(), facing) != directions.end();
}

void TriggerText::PausePlayer(bool f) { GM().paused = f; }

engine::GameObject* TriggerText::Alarm(const engine::Collider2D* other) {
  if (!alarm_) {
    if (Player* p = PlayerOf(other)) alarm_ = p->alarm;
  }
  return alarm_.get();
}

bool TriggerText::PlayerInside() const {
  for (const auto& c : inside_) {
    const engine::Collider2D* col = c.get();
    if (col && col->isInWorld()) return true;
  }
  return false;
}

void TriggerText::SetActivable(bool on) {
  if (AreaEvent* e = area_event.get()) e->activable = on;
}

void TriggerText::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!IsPlayer(other)) return;
  inside_.push_back(other);
  // The icon is the entering player's own (a restarted room brings a new player).
  if (Player* p = PlayerOf(other)) alarm_ = p->alarm;
  engine::GameObject* prompt = alarm_.get();
  if (need_dir_player) {
    if (!SeeObject()) return;
    trigger_action.Invoke();
    if (prompt) prompt->SetActive(true);
  } else {
    if (prompt) prompt->SetActive(true);
    trigger_action.Invoke();
  }
  SetActivable(true);
  PlaySfx(Sfx::prompt);
  CallButtonAction();
}

void TriggerText::OnTriggerStay2D(engine::Collider2D* other) {
  if (!IsPlayer(other)) return;
  CallButtonAction();
  if (!need_dir_player) return;
  engine::GameObject* prompt = Alarm(other);
  if (!SeeObject()) {
    SetActivable(false);
    if (prompt && prompt->activeSelf()) prompt->SetActive(false);
    exit_action.Invoke();
    return;
  }
  SetActivable(true);
  if (!prompt || prompt->activeSelf()) return;
  PlaySfx(Sfx::prompt);
  prompt->SetActive(true);
}

void TriggerText::OnTriggerExit2D(engine::Collider2D* other) {
  if (!IsPlayer(other)) return;
  std::erase_if(inside_, [other](const engine::Ref<engine::Collider2D>& c) { return !c || c.get() == other; });
  SetActivable(false);
  if (engine::GameObject* prompt = Alarm(other)) prompt->SetActive(false);
  exit_action.Invoke();
}

void TriggerText::CallButtonAction() {
  if (!IsDesktop(GM().plataforma) || !button_able || !engine::Input::GetButtonDown("AButton")) return;
  // With the inventory open the press is the panel's, not the room's.
  if (GM().paused.HeldBy(PauseHold::inventory)) return;
  button_able = false;
  pressActionButton.Invoke();
  // The press may have switched this trigger off: then no routine can start, and OnDisable has left the
  // re-arm to OnEnable, so a trigger that comes back is never deaf to the button for good.
  if (isActiveAndEnabled()) StartRoutine(Rearm());
}

void TriggerText::PressFromActionButton() {
  if (GM().paused.HeldBy(PauseHold::inventory)) return;
  if (PlayerInside() && isActiveAndEnabled()) pressActionButton.Invoke();
}

engine::Routine TriggerText::Rearm() {
  co_await engine::WaitForEndOfFrame();
  button_able = true;
}

void TriggerText::OnEnable() {
  if (!rearm_on_enable_) return;
  rearm_on_enable_ = false;
  StartRoutine(Rearm());
}

void TriggerText::OnDisable() {
  // A switched-off trigger hears no exit report; the player counts as gone until she enters again.
  inside_.clear();
  // A re-arm routine stopped by the switch-off must run again when the trigger comes back.
  if (!button_able) rearm_on_enable_ = true;
}

}  // namespace game
