#include "game/player/Clone_Player.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/Reflect.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Joystick.h"
#include "game/core/GameManager.h"
#include "game/player/Player.h"
#include "game/player/StickDeadZone.h"

namespace game {

PORCELAIN_COMPONENT(Clone_Player) {
  t.Field("speed", &Clone_Player::speed);
  t.Field("stick", &Clone_Player::stick);
  t.Field("rb2d", &Clone_Player::rb2d);
  t.Field("anim", &Clone_Player::anim);
  t.Field("invertX", &Clone_Player::invertX);
  t.Field("invertY", &Clone_Player::invertY);
  t.Field("calm", &Clone_Player::calm);
}

void Clone_Player::Start() {
  if (const Player* p = GM().current_player.get()) stick = p->stick;
  anim = GetComponent<engine::Animator>();
  rb2d = GetComponent<engine::Rigidbody2D>();
}

void Clone_Player::FixedUpdate() {
  const engine::Joystick* joystick = stick.get();
  // Unlike the girl, a reflection that may not move is left exactly as it stands.
  if (!joystick || GM().paused || calm) return;

  // Only the touch joystick moves her double, whatever the platform; the room's reversed controls are hers
  // alone.
  float h = StickDeadZone(joystick->Horizontal());
  float v = StickDeadZone(joystick->Vertical());
  if (invertX) h = -h;
  if (invertY) v = -v;

  // The double keeps its facing in its own animator only. The stored facing is the girl's: it is saved, and
  // a mirrored copy stepping after her would leave it pointing the wrong way whenever both walk.
  if (engine::Animator* a = anim.get()) {
    if (h != 0 || v != 0) {
      a->SetBool("walk", true);
      a->SetFloat("DirX", h);
      a->SetFloat("DirY", v);
      a->SetFloat("LookHorizontal", h);
      a->SetFloat("LookVertical", v);
    } else {
      a->SetBool("walk", false);
    }
  }

  if (engine::Rigidbody2D* body = rb2d.get()) body->SetVelocity(engine::Vector2{h, v} * (speed * engine::Time::deltaTime()));
}

}  // namespace game
