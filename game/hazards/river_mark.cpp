#include "game/hazards/river_mark.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/Reflect.h"

namespace game {

PORCELAIN_COMPONENT(river_mark) {
  t.Field("init", &river_mark::init);
  t.Field("pivot_goal", &river_mark::pivot_goal);
  t.Field("speed", &river_mark::speed);
}

namespace {

// The point in the drifter's parent space (depth 0), where its own position is kept exactly: a world
// position read back through a parent's turn or scale could miss the goal by a rounding and never land.
engine::Vector3 InParentSpace(const engine::Transform& drifter, const engine::GameObject& point) {
  engine::Vector3 p = point.transform().position();
  p.z = 0;
  if (const engine::Transform* parent = drifter.parent()) p = parent->InverseTransformPoint(p);
  return {p.x, p.y, 0};
}

}  // namespace

void river_mark::FixedUpdate() {
  const engine::GameObject* goal = pivot_goal.get();
  const engine::GameObject* start = init.get();
  if (!goal || !start) return;
  engine::Transform& tr = transform();
  const engine::Vector3 here = tr.localPosition();
  const engine::Vector3 there = InParentSpace(tr, *goal);
  if (here.x == there.x && here.y == there.y) {
    tr.SetLocalPosition(InParentSpace(tr, *start));
    return;
  }
  tr.SetLocalPosition(engine::Vector3::MoveTowards({here.x, here.y, 0}, there, speed * engine::Time::deltaTime()));
}

}  // namespace game
