/*
 * Moves a blade either straight from LateUpdate (automatic mode) or through a routine that hunts
 * one target at a time. In the hunt, LateUpdate sets start_attack and starts AttackEnemies; the
 * routine clears the flag once its target is gone, and a later LateUpdate starts a fresh one.
 * Trigger contacts do the harm: cutting a bear destroys it, which turns the routine's target null
 * and ends that chase.
 */
#include "game/hazards/Knife.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/data/Reflect.h"
#include "engine/physics/CircleCollider2D.h"
#include "game/audio/Audio_manager.h"
#include "game/core/GameManager.h"
#include "game/player/Player.h"

namespace game {

PORCELAIN_COMPONENT(Knife) {
  t.Field("user", &Knife::user);
  t.Field("target", &Knife::target);
  t.Field("user_bear", &Knife::user_bear);
  t.Field("attack", &Knife::attack);
  t.Field("start_attack", &Knife::start_attack);
  t.Field("speed", &Knife::speed);
  t.Field("speed_rot", &Knife::speed_rot);
  t.Field("cc2d", &Knife::cc2d);
  t.Field("auto_activate", &Knife::auto_activate);
  t.Field("chase", &Knife::chase);
  t.Method("Sound", &Knife::Sound);
}

namespace {

constexpr int kBearPuzzleInit = 0;  // the bear puzzle's state back to its start
constexpr double kPauseBetweenTargets = 0.1;  // seconds of real time

engine::GameObject* Girl() {
  // The instance is tested first, so GM() is not called where no manager exists.
  Player* p = GameManager::instance ? GM().current_player.get() : nullptr;
  return p ? p->gameObject() : nullptr;
}

}  // namespace

void Knife::Start() {
  if (!auto_activate) return;
  target = Girl();
  Arm();
}

void Knife::LateUpdate() {
  const float dt = engine::Time::deltaTime();
  // Automatic mode wins over hunting: its return below means attack is not even looked at.
  if (auto_activate) {
    Sound();
    Spin();
    if (chase) {
      if (const engine::GameObject* t = target.get()) MoveTowards(*t, speed * dt);
    }
    return;
  }
  if (!attack) return;
  if (!start_attack) {
    // Set before the routine starts, so later frames do not start a second hunt beside it.
    start_attack = true;
    StartRoutine(AttackEnemies());
  }
  Arm();
  Spin();
}

bool Knife::List_bear_is_null() const {
  const BearTeam* holder = user_bear.get();
  if (!holder || !holder->bad_bears) return true;
  // Cut bears stay in the list as null entries, so its size says nothing about who is left.
  for (const auto& bear : *holder->bad_bears)
    if (bear) return false;
  return true;
}

engine::GameObject* Knife::GetTarget() const {
  // This check also protects the code below: it proves that user_bear and its list exist and that
  // one entry is live, without which the draw would never end.
  if (List_bear_is_null()) return Girl();
  const BearTeam::Team& prey = *user_bear->bad_bears;
  // Draw among the whole list until a standing bear comes up: each one left is equally likely.
  while (true) {
    const auto i = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(prey.size())));
    if (const BearTeam* bear = prey[i].get()) return bear->gameObject();
  }
}

engine::Routine Knife::AttackEnemies() {
  target = GetTarget();
  Sound();
  // The target is read afresh after each wait, because it may have been destroyed in between.
  while (const engine::GameObject* t = target.get()) {
    MoveTowards(*t, speed * engine::Time::fixedDeltaTime());
    co_await engine::WaitForFixedUpdate();
  }
  co_await engine::WaitForSecondsRealtime(kPauseBetweenTargets);
  // Cleared only after the pause, so the next hunt cannot begin sooner.
  start_attack = false;
  co_await engine::NextFrame();
}

void Knife::Sound() {
  Audio_manager* audio = Audio();
  if (audio && !audio->IsPlaying(Sfx::knife_fly)) audio->Play(Sfx::knife_fly);
}

void Knife::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!other) return;
  engine::GameObject* hit = other->gameObject();
  if (hit->CompareTag("Object")) {
    const BearTeam* bear = hit->GetComponent<BearTeam>();
    // Objects that are no bears, and bears of the holder's colour, are left alone before any
    // effect or sound.
    if (!bear || bear->type_bear == user) return;
    if (const engine::GameObject* effect = bear->bear_particles.get())
      engine::Instantiate(*effect, transform().position(), effect->transform().rotation());
    PlaySfx(Sfx::knife_hit);
    engine::Destroy(hit);
    return;
  }
  if (hit->CompareTag("Player")) {
    Player* girl = hit->GetComponent<Player>();
    if (!girl) return;
    GM().SetValue(ProgressValue::bear_puzzle_state, kBearPuzzleInit);
    girl->Dead();
  }
}

void Knife::Spin() { transform().Rotate(speed_rot * engine::Time::deltaTime()); }

void Knife::MoveTowards(const engine::GameObject& goal, float max_step) {
  engine::Transform& tr = transform();
  const engine::Vector3 to{goal.transform().position().xy()};
  tr.SetPosition(engine::Vector3::MoveTowards({tr.position().xy()}, to, max_step));
}

void Knife::Arm() {
  if (engine::CircleCollider2D* blade = cc2d.get()) blade->SetEnabled(true);
}

}  // namespace game
