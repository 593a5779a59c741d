#include "game/rooms/paintings/WallFall.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/Reflect.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

PORCELAIN_COMPONENT(WallFall) {
  t.Field("gravity", &WallFall::gravity, "pull down the wall once the picture is let go, units/s2");
}

void WallFall::Awake() { body = GetComponent<engine::Rigidbody2D>(); }

void WallFall::FixedUpdate() {
  engine::Rigidbody2D* rb = body.get();
  if (!rb || rb->body_type != engine::BodyType2D::Dynamic) return;
  // By velocity, so the fall does not depend on the mass the picture's shapes give it.
  rb->SetVelocity(rb->velocity() + engine::Vector2{0, -gravity * engine::Time::fixedDeltaTime()});
}

}  // namespace game
