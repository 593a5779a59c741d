#include "game/rooms/switches/Interruptor_Light.h"

#include "engine/core/GameObject.h"
#include "engine/data/Reflect.h"
#include "game/audio/Audio_manager.h"

namespace game {

PORCELAIN_COMPONENT_BASE(Interruptor_Light, Interruptor) { t.Field("light_obj", &Interruptor_Light::light_obj); }

namespace {
constexpr int kSoundLightSwitch = 15;
}  // namespace

void Interruptor_Light::EnterTrigger() {
  PlaySfx(kSoundLightSwitch);
  engine::GameObject* light = light_obj.get();
  if (!light) return;
  light->SetActive(!light->activeInHierarchy());
}

}  // namespace game
