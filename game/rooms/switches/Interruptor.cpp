/*
 * Swaps one renderer between two pictures as feet enter and leave, then calls a virtual hook, so a
 * subclass acts once the picture has changed. Init must run before an exit, because it records the
 * picture that the exit puts back.
 */
#include "game/rooms/switches/Interruptor.h"

#include "engine/core/GameObject.h"
#include "engine/data/Reflect.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

PORCELAIN_COMPONENT(Interruptor) {
  t.Field("pressed", &Interruptor::pressed);
  t.Field("sprt", &Interruptor::sprt);
  t.Field("init", &Interruptor::init);
}

namespace {
bool IsFoot(const engine::Collider2D* other) { return other && other->gameObject()->CompareTag("Feet"); }
}  // namespace

// Start does nothing but call this, so an override that still needs the resting picture must call
// it too.
void Interruptor::Init() {
  sprt = GetComponent<engine::SpriteRenderer>();
  if (const engine::SpriteRenderer* r = sprt.get()) init = r->sprite;
}

void Interruptor::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!IsFoot(other)) return;
  Show(pressed);
  EnterTrigger();
}

void Interruptor::OnTriggerExit2D(engine::Collider2D* other) {
  if (!IsFoot(other)) return;
  Show(init);
  ExitTrigger();
}

void Interruptor::Show(const engine::Sprite* picture) {
  if (engine::SpriteRenderer* r = sprt.get()) r->sprite = picture;
}

}  // namespace game
