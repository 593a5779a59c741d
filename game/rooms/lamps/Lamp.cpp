#include "game/rooms/lamps/Lamp.h"

#include "engine/core/GameObject.h"
#include "engine/data/Reflect.h"

namespace game {

PORCELAIN_COMPONENT(Lamp) {
  t.Field("stand", &Lamp::stand);
  t.Field("light_obj", &Lamp::light_obj);
}

// Put out on creation rather than on the first frame: the beam reads the lights on its own first frame,
// and the order of first frames follows the scene file, so a fallen lamp's light left on in the data must
// never count as lit, not even once.
void Lamp::Awake() {
  if (stand) return;
  if (engine::GameObject* light = light_obj.get()) light->SetActive(false);
}

bool Lamp::IsLit() const {
  const engine::GameObject* light = light_obj.get();
  return light && light->activeInHierarchy();
}

}  // namespace game
