#include "game/rooms/bricks/Brick.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/data/Reflect.h"

namespace game {

PORCELAIN_COMPONENT(Brick) {
  t.Field("y", &Brick::y);
  t.Field("star", &Brick::star);
}

void Brick::Start() {
  // The draw is made for every brick, star or not, so the room's random sequence does not depend on which
  // bricks have one.
  const bool starred = engine::Random::Range(0, 2) == 1;
  if (engine::GameObject* s = star.get(); s && starred) s->SetActive(true);
  y = transform().position().y;
}

void Brick::LateUpdate() {
  engine::Transform& tr = transform();
  const engine::Vector3 p = tr.position();
  if (p.y == y && p.z == 0) return;
  tr.SetPosition({p.x, y, 0});
}

}  // namespace game
