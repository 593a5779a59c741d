#include "game/rooms/decor/Animate_simpleObj.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/data/Reflect.h"
#include "engine/physics/Collider2D.h"
#include "game/audio/Audio_manager.h"

namespace game {

PORCELAIN_COMPONENT(Animate_simpleObj) {
  t.Field("anim", &Animate_simpleObj::anim,
          "the animator given the \"action\" trigger (unset: the one on this object)");
  t.Field("use_sound", &Animate_simpleObj::use_sound, "also play sound when she walks in");
  t.Field("sound", &Animate_simpleObj::sound, "the effect played with use_sound").Index("sound");
}

void Animate_simpleObj::Start() { anim = GetComponent<engine::Animator>(); }

void Animate_simpleObj::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!other || !other->gameObject()->CompareTag("Player")) return;
  // With the animations switched off (UnactiveAnimations) the animator is disabled and the trigger only
  // waits; the sound still answers her.
  if (engine::Animator* a = anim.get()) a->SetTrigger("action");
  if (use_sound) PlaySfx(sound);
}

}  // namespace game
