/*
 * Switches a bear between its looks and runs its walk. The eyes calls only toggle one object,
 * while ActivateBear is a one-way change guarded by mad_mode, the flag that ActiveMadMode reads
 * before it fires the animator. MoveToPlace turns its target into the parent's space and hands it
 * to the WalkTo routine, keeping the handle in walk_ so that a later call can replace the walk.
 */
#include "game/rooms/bears/Bear.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Reflect.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/hazards/Knife.h"

namespace game {

PORCELAIN_COMPONENT_BASE(Bear, BearTeam) {
  t.Field("new_eyes", &Bear::new_eyes);
  t.Field("demon_bear", &Bear::demon_bear);
  t.Field("mad_mode", &Bear::mad_mode);
  t.Field("knife", &Bear::knife);
  t.Method("ActivateEyes", &Bear::ActivateEyes);
  t.Method("UnactiveEyes", &Bear::UnactiveEyes);
  t.Method("ActivateBear", &Bear::ActivateBear);
  t.Method("MoveToPlace", &Bear::MoveToPlace);
}

namespace {

constexpr float kWalkSpeed = 0.6f;  // units per second: a toy's waddle, slower than she walks

void Show(const engine::Ref<engine::GameObject>& go, bool on) {
  if (engine::GameObject* g = go.get()) g->SetActive(on);
}

}  // namespace

void Bear::Awake() { anim = GetComponent<engine::Animator>(); }

void Bear::ActivateEyes() { Show(new_eyes, true); }

void Bear::UnactiveEyes() { Show(new_eyes, false); }

void Bear::ActivateBear() {
  if (mad_mode) return;
  if (auto* r = GetComponent<engine::SpriteRenderer>()) r->sprite = demon_bear;
  Show(new_eyes, false);
  // Set before the call below, which returns at once for a bear that is not mad.
  mad_mode = true;
  ActiveMadMode();
}

void Bear::ActiveMadMode() {
  if (!mad_mode) return;
  if (engine::Animator* a = anim.get()) a->SetTrigger("Activate");
}

void Bear::MoveToPlace(engine::GameObject* place) {
  if (!place) {
    engine::Log::Error("Bear '" + gameObject()->name() + "': MoveToPlace without a place");
    return;
  }
  // The earlier walk ends first; two routines alive together would pull the bear towards two goals
  // in turn.
  StopRoutine(walk_);
  engine::Vector3 goal = place->transform().position();
  // The walk keeps the bear's position in its parent's space, where standing exactly on the goal can hold.
  if (const engine::Transform* parent = transform().parent()) goal = parent->InverseTransformPoint(goal);
  walk_ = StartRoutine(WalkTo({goal.x, goal.y, 0}));
}

engine::Routine Bear::WalkTo(engine::Vector3 goal) {
  engine::Transform& tr = transform();
  while (true) {
    const engine::Vector3 at = tr.localPosition();
    // Exact equality can be reached because MoveTowards returns the goal itself once it lies
    // within one step. With a fixed step of 0.02 s a step is 0.012 units, so a goal 0.03 away
    // takes steps of 0.012, 0.012 and 0.006.
    if (at.x == goal.x && at.y == goal.y) {
      const engine::GameObject* k = knife.get();
      if (Knife* blade = k ? k->GetComponent<Knife>() : nullptr) {
        blade->attack = true;
      } else {
        engine::Log::Error("Bear '" + gameObject()->name() + "' reached its place with no knife to arm");
      }
      co_await engine::NextFrame();
      co_return;
    }
    tr.SetLocalPosition(engine::Vector3::MoveTowards({at.x, at.y, 0}, goal, kWalkSpeed * engine::Time::fixedDeltaTime()));
    co_await engine::WaitForFixedUpdate();
  }
}

}  // namespace game
