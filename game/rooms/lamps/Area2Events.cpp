#include "game/rooms/lamps/Area2Events.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "game/audio/Audio_manager.h"
#include "game/rooms/lamps/Lamp.h"

namespace game {

PORCELAIN_COMPONENT_BASE(Area2Events, AreaEvent) { t.Method("TurnOnLights", &Area2Events::TurnOnLights); }

namespace {

// Where a stood-up lamp ends, relative to its parent: the spot the room's layout keeps for it.
constexpr engine::Vector3 kStandingPlace{-1.0f, -1.5f, 0.0f};

}  // namespace

void Area2Events::TurnOnLights(engine::GameObject* light) {
  if (!activable) return;
  Lamp* lamp = light ? light->GetComponent<Lamp>() : nullptr;
  if (!lamp) {
    engine::Log::Error("Area2Events.TurnOnLights on '" + gameObject()->name() + "': " +
                       (light ? "'" + light->name() + "' has no Lamp" : std::string("no lamp object given")));
    return;
  }
  if (lamp->stand) {
    PlaySfx(Sfx::lamp_switch);
    if (engine::GameObject* l = lamp->light_obj.get()) l->SetActive(!l->activeInHierarchy());
    return;
  }
  // Standing it up leaves it dark; the next press lights it.
  engine::Transform& t = lamp->transform();
  t.SetLocalPosition(kStandingPlace);
  t.SetRotation(0);
  lamp->stand = true;
  PlaySfx(Sfx::lamp_stand);
}

}  // namespace game
