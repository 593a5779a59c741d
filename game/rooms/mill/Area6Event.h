#pragma once
/// The Mill Garden's clockwork: after every frame the windmill's sails (`molino`) turn at `speed_rot`, and
/// the `target` (the carousel horse) walks from patrol point to patrol point in list order, back to the
/// first after the last, for as long as the room is open. On creation the knives across the north gate
/// (`KnifeGroup`) are switched off once the King has given his crown (flag 11).
///
/// The horse turns to the next point only once it stands exactly on this one, depth included, so patrol
/// points lie at depth 0; a single point is reached and kept.
#include <vector>

#include "engine/core/Component.h"

namespace game {

class Area6Event : public engine::Component {
 public:
  engine::Ref<engine::GameObject> target;               ///< what patrols
  float speed = 0;                                      ///< world units per second
  std::vector<engine::Ref<engine::GameObject>> points;  ///< the patrol points, in order
  int start_pos = 0;                                    ///< the point it walks to now
  engine::Ref<engine::GameObject> molino;               ///< the sails, or none
  float speed_rot = 0;                                  ///< degrees per second, counter-clockwise
  engine::Ref<engine::GameObject> KnifeGroup;           ///< the gate's knives, or none

  void Awake() override;
  void LateUpdate() override;

 private:
  void Patrol(float dt);
  bool reported_ = false;  ///< a broken patrol is said once, not every frame
};

}  // namespace game
