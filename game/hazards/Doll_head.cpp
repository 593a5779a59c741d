/*
 * Steers a head in two halves: the frame update turns the physics body, and the fixed step moves
 * the transform. Both rely on Start, which looks up the body and the girl once and replaces the
 * speed with a random one.
 */
#include "game/hazards/Doll_head.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/Reflect.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/GameManager.h"
#include "game/player/Player.h"

namespace game {

PORCELAIN_COMPONENT(Doll_head) {
  t.Field("activate", &Doll_head::activate);
  t.Field("rb2d", &Doll_head::rb2d);
  t.Field("target", &Doll_head::target);
  t.Field("speed", &Doll_head::speed);
}

namespace {
constexpr float kSlowest = 0.5f, kFastest = 3.0f;  // units per second: some heads crawl, some roll
}  // namespace

void Doll_head::Start() {
  speed = engine::Random::Range(kSlowest, kFastest);
  rb2d = GetComponent<engine::Rigidbody2D>();
  const Player* girl = GM().current_player.get();
  target = girl ? girl->gameObject() : nullptr;
}

void Doll_head::Update() {
  if (!activate) return;
  const engine::GameObject* t = target.get();
  engine::Rigidbody2D* body = rb2d.get();
  if (!t || !body) return;
  const engine::Vector3 d = t->transform().position() - transform().position();
  // atan2 measures from the +x axis: a girl straight above, d = (0, 2), gives 90 degrees.
  body->SetRotation(std::atan2(d.y, d.x) * engine::kRadToDeg);
}

void Doll_head::FixedUpdate() {
  if (!activate) return;
  const engine::GameObject* t = target.get();
  if (!t) return;
  engine::Transform& tr = transform();
  const engine::Vector3 goal{t->transform().position().xy()};
  const engine::Vector3 at{tr.position().xy()};
  // MoveTowards does not pass the goal, so a head that has reached her stays there.
  tr.SetPosition(engine::Vector3::MoveTowards(at, goal, speed * engine::Time::deltaTime()));
}

}  // namespace game
