/*
 * Drives two independent motions from the same frame time: a steady turn of the sails and a walk
 * along a closed list of points. The walk's state between frames is the walker's own position and
 * start_pos, which begins as the first goal and afterwards serves as the index of the current one.
 * A broken patrol leaves the sails turning.
 */
#include "game/rooms/mill/Area6Event.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Reflect.h"
#include "game/core/GameManager.h"
#include "game/core/Progress.h"

namespace game {

PORCELAIN_COMPONENT(Area6Event) {
  t.Field("target", &Area6Event::target);
  t.Field("speed", &Area6Event::speed, "patrol speed, world units per second");
  t.Field("points", &Area6Event::points, "patrol points, visited in order and then from the first again");
  t.Field("start_pos", &Area6Event::start_pos, "the point the target walks to first");
  t.Field("molino", &Area6Event::molino);
  t.Field("speed_rot", &Area6Event::speed_rot, "the windmill's turn, degrees per second");
  t.Field("KnifeGroup", &Area6Event::KnifeGroup);
}

void Area6Event::Awake() {
  engine::GameObject* knives = KnifeGroup.get();
  if (knives && GM().Flag(ProgressFlag::king_gave_crown)) knives->SetActive(false);
}

void Area6Event::LateUpdate() {
  const float dt = engine::Time::deltaTime();
  if (engine::GameObject* sails = molino.get()) sails->transform().Rotate(speed_rot * dt);
  Patrol(dt);
}

void Area6Event::Patrol(float dt) {
  engine::GameObject* walker = target.get();
  if (!walker || points.empty()) return;
  const size_t n = points.size();
  // The range is tested before the slot is read: with 4 points, a start_pos of 4 stops here. The
  // index is left as it is, so the patrol stays on the missing point.
  if (start_pos < 0 || static_cast<size_t>(start_pos) >= n || !points[static_cast<size_t>(start_pos)]) {
    if (!reported_) {
      engine::Log::Error("Area6Event on '" + gameObject()->name() + "': patrol point " + std::to_string(start_pos) +
                         " of " + std::to_string(n) + " is missing; the patrol stops");
      reported_ = true;
    }
    return;
  }
  engine::Transform& tr = walker->transform();
  const engine::Vector3 goal = points[static_cast<size_t>(start_pos)]->transform().position();
  const engine::Vector3 at = tr.position();
  // The arriving frame only chooses the next goal; walking goes on in the following frame.
  if (at.x == goal.x && at.y == goal.y && at.z == goal.z) {
    // With 3 points the index goes 0, 1, 2 and then (2 + 1) % 3 = 0.
    start_pos = static_cast<int>((static_cast<size_t>(start_pos) + 1) % n);
    return;
  }
  const engine::Vector3 next = engine::Vector3::MoveTowards({at.x, at.y, 0}, {goal.x, goal.y, 0}, speed * dt);
  // Depth is written as 0 on each step, so a walker placed at another depth is brought to 0 by its
  // first one.
  tr.SetPosition({next.x, next.y, 0});
}

}  // namespace game
