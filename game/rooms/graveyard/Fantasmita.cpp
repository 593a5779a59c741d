/*
 * Moves a pooled ghost from its spawn point to a stump and back. OnEnable clears what the previous
 * flight left behind, then SetFantasmita must supply the goal, since LateUpdate does nothing
 * without one. LateUpdate flies towards target; on arrival ArriveAtStump takes an apple, updates
 * the puzzle's counters and swaps target for the spawn point. The flight ends by deactivating the
 * object, either at home or when the player touches it and Disappear runs.
 */
#include "game/rooms/graveyard/Fantasmita.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/Reflect.h"
#include "engine/physics/Collider2D.h"
#include "game/areas/AreaData.h"
#include "game/audio/Audio_manager.h"
#include "game/core/GameManager.h"
#include "game/rooms/graveyard/Area10_1Puzzle.h"
#include "game/rooms/graveyard/Tronco.h"

namespace game {

PORCELAIN_ENUM(TypeFantasmita, {"bueno", 0}, {"malo", 1});

PORCELAIN_COMPONENT(Fantasmita) {
  t.Field("tipo", &Fantasmita::tipo);
  t.Field("speed", &Fantasmita::speed);
  t.Field("target", &Fantasmita::target);
  t.Field("anim", &Fantasmita::anim);
  t.Field("init", &Fantasmita::init);
  t.Field("first_road", &Fantasmita::first_road);
  t.Field("dis", &Fantasmita::dis);
  t.Field("target_tronco", &Fantasmita::target_tronco);
  t.Field("apple", &Fantasmita::apple);
  t.Field("puzzle", &Fantasmita::puzzle);
  t.Field("vanish_particles", &Fantasmita::vanish_particles).Index("pool");
  t.Method("Disappear", &Fantasmita::Disappear);
  t.Method("boolEnabled", &Fantasmita::boolEnabled);
}

namespace {

// Near enough to count as there: the stump's apples are within reach, or the ghost is home.
constexpr float kArrivedDistance = 0.5f;

// Depth is left out because the ghost flies at z 0 while its goal may lie at another depth, which
// would keep it from ever counting as arrived.
float DistanceXY(engine::Vector3 a, engine::Vector3 b) { return engine::Vector2::Distance(a.xy(), b.xy()); }

}  // namespace

// Runs each time the object is switched on, so a reused ghost starts with no apple, unflipped and
// heading out. The animator is sent back to its entry state, if it has one, because the last
// flight may have ended in another.
void Fantasmita::OnEnable() {
  first_road = false;
  dis = false;
  if (engine::GameObject* a = apple.get()) a->SetActive(false);
  transform().SetLocalScale({1, 1});
  if (engine::Animator* a = anim.get()) {
    const engine::AnimatorController* c = a->controller;
    if (c && c->entryState() >= 0) a->Play(c->states()[static_cast<size_t>(c->entryState())].name);
  }
}

void Fantasmita::SetFantasmita(engine::GameObject* new_target, engine::GameObject* new_init, Tronco* t,
                               Area10_1Puzzle* p) {
  target = new_target;
  init = new_init;
  target_tronco = t;
  puzzle = p;
  // OnEnable left the scale at 1, so only a stump to the left needs the mirrored -1.
  if (new_target && new_target->transform().position().x < transform().position().x) transform().SetLocalScale({-1, 1});
  PlaySfx(tipo == TypeFantasmita::malo ? Sfx::bad_ghost_appear : Sfx::good_ghost_appear);
}

void Fantasmita::LateUpdate() {
  const engine::GameObject* to = target.get();
  if (dis || !to) return;
  const float dt = engine::Time::deltaTime();
  const Tronco* stump = target_tronco.get();
  // Tested before the normal flight, so it also covers a ghost already carrying the last apple;
  // that one is bound for the same home.
  if (stump && stump->empty) {
    // Nothing left to take: home without an apple.
    const engine::GameObject* home = init.get();
    if (home && DistanceXY(transform().position(), home->transform().position()) > kArrivedDistance) {
      FlyTowards(*home, dt);
    } else {
      gameObject()->SetActive(false);
    }
    return;
  }
  if (DistanceXY(transform().position(), to->transform().position()) > kArrivedDistance) {
    FlyTowards(*to, dt);
    return;
  }
  // Both legs share the distance test above, and first_road tells them apart: when set, the goal
  // just reached is home and the ghost is done.
  if (first_road) {
    gameObject()->SetActive(false);
    return;
  }
  ArriveAtStump();
}

void Fantasmita::ArriveAtStump() {
  Area10_1Puzzle* p = puzzle.get();
  Tronco* stump = target_tronco.get();
  if (stump && stump->TakeAnApple()) {
    if (engine::GameObject* a = apple.get()) a->SetActive(true);
    // Counts down on the taking, not on getting home, so a ghost that vanishes on its way back
    // does not return its apple.
    if (p) --p->apple_count;
    if (tipo == TypeFantasmita::malo) {
      PlaySfx(Sfx::bad_ghost_apple);
      if (p) p->BadPoint();
    } else {
      PlaySfx(Sfx::good_ghost_apple);
    }
  }
  // Set even when no apple was had, so the ghost turns back once and does not try the stump again
  // each frame.
  first_road = true;
  target = init;
  const engine::Vector2 s = transform().localScale();
  // Mirrors the sprite for the way back: 1 becomes -1 and the reverse.
  transform().SetLocalScale({-s.x, 1});
  // The puzzle's coroutine reads this after its next wait and goes on to the celebration.
  if (p && p->apple_count <= 0) p->still_game = false;
}

void Fantasmita::FlyTowards(const engine::GameObject& to, float dt) {
  const engine::Vector3 from = transform().position();
  const engine::Vector3 goal = to.transform().position();
  // The step is a share of the remaining way: speed 2 and dt 0.02 give k = 0.04, so 5 units away
  // it moves 0.2. It slows as it nears the goal, hence the arrival distance. The clamp stops a
  // long frame from overshooting.
  const float k = std::clamp(speed * dt, 0.0f, 1.0f);
  transform().SetPosition({from.x + (goal.x - from.x) * k, from.y + (goal.y - from.y) * k, 0});
}

void Fantasmita::OnTriggerEnter2D(engine::Collider2D* other) {
  // Once dis is set, further contacts are ignored, so a ghost vanishes and sounds only once per
  // flight.
  if (dis || !other || !other->gameObject()->CompareTag("Player")) return;
  Disappear();
}

void Fantasmita::Disappear() {
  if (engine::Animator* a = anim.get()) a->SetTrigger("desv");
  dis = true;
  PlaySfx(Sfx::ghost_vanish);
  // A negative index means no particles; 0 is a valid pool.
  if (vanish_particles >= 0) {
    if (AreaData* area = GM().current_area_data.get())
      area->SpawnFromPool(vanish_particles, transform().position().xy());
  }
  gameObject()->SetActive(false);
}

void Fantasmita::boolEnabled() { gameObject()->SetActive(false); }

}  // namespace game
