/*
 * Flips the light on each step on and inherits the empty ExitTrigger, so the light keeps its state
 * afterwards.
 */
#include "game/rooms/switches/Interruptor_Light.h"

#include "engine/core/GameObject.h"
#include "engine/data/Reflect.h"
#include "game/audio/Audio_manager.h"

namespace game {

PORCELAIN_COMPONENT_BASE(Interruptor_Light, Interruptor) { t.Field("light_obj", &Interruptor_Light::light_obj); }

void Interruptor_Light::EnterTrigger() {
  PlaySfx(Sfx::light_switch);
  engine::GameObject* light = light_obj.get();
  // The click has already played, even with no light.
  if (!light) return;
  light->SetActive(!light->activeInHierarchy());
}

}  // namespace game
