#include "game/hazards/SpikeMove.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/data/Reflect.h"

namespace game {

PORCELAIN_COMPONENT(SpikeMove) {
  t.Field("speed", &SpikeMove::speed);
  t.Field("limit", &SpikeMove::limit);
  t.Field("return_point", &SpikeMove::return_point);
  t.Field("init_point", &SpikeMove::init_point);
}

void SpikeMove::FixedUpdate() {
  engine::Transform& tr = transform();
  engine::Vector3 p = tr.position();
  p.x += speed * engine::Time::deltaTime();
  tr.SetPosition(p);
  if (limit > p.x) return;
  if (!return_point) {
    engine::Destroy(gameObject());
    return;
  }
  if (const engine::GameObject* start = init_point.get()) {
    tr.SetPosition(start->transform().position());
  } else {
    // Without its start point a returning mover would sit at the limit for good; it goes like any other.
    engine::Log::Error("SpikeMove on '" + gameObject()->name() + "': return_point without init_point; removed");
    engine::Destroy(gameObject());
  }
}

}  // namespace game
