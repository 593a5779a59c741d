#pragma once
/// A stuffed bear of the nursery's sorting puzzle, pushed about by the girl (an ordinary dynamic body on
/// an object tagged "Object"). Its eyes light while it stands on the rug of its colour. A bear can turn
/// mad (a demon's face, for good) and walk to a place, where it arms its knife.
#include "engine/core/Component.h"
#include "game/hazards/BearTeam.h"

namespace engine {
class Animator;
class Sprite;
}  // namespace engine

namespace game {

class Bear : public BearTeam {
 public:
  engine::Ref<engine::GameObject> new_eyes;  ///< glowing eyes, shown while it stands in its zone
  const engine::Sprite* demon_bear = nullptr;  ///< its look in mad mode
  bool mad_mode = false;
  engine::Ref<engine::Animator> anim;        ///< its own animator, taken on creation
  engine::Ref<engine::GameObject> knife;     ///< its knife (carries a Knife), if it holds one

  void Awake() override;

  /// Shows the glowing eyes (its zone calls it).
  void ActivateEyes();
  /// Hides them.
  void UnactiveEyes();
  /// Turns the bear mad: the demon's face, no glowing eyes, mad mode for good. A mad bear stays as it is.
  void ActivateBear();
  /// Fires the animator's "Activate" while the bear is mad.
  void ActiveMadMode();
  /// Walks (0.6 units per second) to the place's position and, standing exactly on it, arms its knife.
  /// A new call replaces a walk under way.
  void MoveToPlace(engine::GameObject* place);

 private:
  engine::Routine WalkTo(engine::Vector3 goal);
  engine::RoutineHandle walk_;
};

}  // namespace game
