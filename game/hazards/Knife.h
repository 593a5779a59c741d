#pragma once
/// A spinning blade that kills the girl on touch. Idle until one of two modes is on:
///  - automatic (`auto_activate`): from the first frame it is dangerous, whirs, spins and, with `chase`,
///    follows the girl every frame at `speed`;
///  - hunting (`attack`, usually armed by its bear on reaching its place): a routine takes a target, moves
///    to it every physics step, and once the target is gone takes the next. Targets are the holder's
///    enemy bears, drawn at random among those left, and then the girl.
/// A hunting knife with no enemies to hunt (no holder, or a holder whose team list was never set, as in a
/// room entered already solved) goes straight for the girl. Its blade cuts bears of another colour than
/// `user` (their effect, sound 18, the bear destroyed) and kills the girl (the bear puzzle starts over:
/// progress value 0 back to 0).
#include "engine/core/Component.h"
#include "game/hazards/BearTeam.h"

namespace engine {
class CircleCollider2D;
}

namespace game {

class Knife : public engine::Component {
 public:
  TypeBear user = TypeBear::pink;             ///< the holder's colour: never hurt by this knife
  engine::Ref<engine::GameObject> target;     ///< what it moves towards now
  engine::Ref<BearTeam> user_bear;            ///< the holder; its bad_bears are the prey
  bool attack = false;                        ///< hunting mode is on
  bool start_attack = false;                  ///< a hunt routine is running
  float speed = 2;                            ///< units per second
  float speed_rot = 1;                        ///< degrees per second about the screen axis
  engine::Ref<engine::CircleCollider2D> cc2d;  ///< the blade's trigger area; enabled once dangerous
  bool auto_activate = false;                 ///< automatic mode: the girl from the first frame
  bool chase = false;                         ///< in automatic mode, also follow her

  void Start() override;
  void LateUpdate() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;

  /// The next prey: the girl when no enemy bear is left, else an enemy bear still standing, drawn at
  /// random. Null only when there is neither (a room without a girl).
  engine::GameObject* GetTarget() const;
  /// True when the holder has no enemy left standing (or no holder, or no list).
  bool List_bear_is_null() const;
  /// The hunt: after one target is gone, a short pause (0.1 s of real time) and the next frame's routine
  /// takes another.
  engine::Routine AttackEnemies();
  /// The whir (sound 19), unless it is already sounding.
  void Sound();

 private:
  void Spin();
  void MoveTowards(const engine::GameObject& goal, float max_step);
  void Arm();
};

}  // namespace game
