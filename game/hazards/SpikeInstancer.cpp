#include "game/hazards/SpikeInstancer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/data/Reflect.h"

namespace game {

PORCELAIN_COMPONENT(SpikeInstancer) {
  t.Field("spike", &SpikeInstancer::spike);
  t.Field("cont", &SpikeInstancer::cont);
  t.Field("time", &SpikeInstancer::time);
  t.Field("max", &SpikeInstancer::max);
  t.Field("min", &SpikeInstancer::min);
}

void SpikeInstancer::LateUpdate() {
  if (cont < time) {
    ++cont;
    return;
  }
  cont = 0;
  const engine::GameObject* tmpl = spike.get();
  if (!tmpl) {
    if (!reported_) engine::Log::Error("SpikeInstancer on '" + gameObject()->name() + "': no template (spike) to release");
    reported_ = true;
    return;
  }
  // The local x, as the room is laid out: the spawner stands at the root by its wall.
  const float x = transform().localPosition().x;
  engine::Instantiate(*tmpl, engine::Vector3{x, engine::Random::Range(min, max), 0}, 0);
}

}  // namespace game
