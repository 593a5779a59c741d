#pragma once
/// A doll at the Tea Salon's table. On creation it dresses in one clothing set drawn at random from `ropas`
/// and, unless `dissapear_parts` keeps the scene's pose, randomly lacks its head, an arm or a leg (a head
/// or an arm it keeps is tilted a little). When the room turns on the girl it falls apart once: its
/// animator's "destroy" plays, and two seconds later its head comes loose into `head_cont`, shows
/// `other_head`, bites (its AttackTrigger) and chases her (head_cont's Doll_head), while the rest of it
/// drops behind her.
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Animator;
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace game {

struct SO_Prendas;
class Z_up;

class PrendasPicker : public engine::Component {
 public:
  engine::Ref<engine::SpriteRenderer> leftarm, rightarm, chest, skirt, leftfeet, right_feet;
  std::vector<const SO_Prendas*> ropas;  ///< the clothing sets to draw from; at least one
  engine::Ref<engine::GameObject> head, left_arm, right_arm, left_leg, right_leg;
  engine::Ref<engine::GameObject> head_cont;  ///< takes the head when it comes loose; carries the Doll_head
  bool dissapear_parts = false;               ///< keep the body parts as the scene has them
  engine::Ref<engine::Animator> anim;         ///< the doll's own, taken on creation
  const engine::Sprite* other_head = nullptr;  ///< the face of a loose head
  bool activate = false;                       ///< falling apart (runtime)
  std::vector<engine::Ref<engine::SpriteRenderer>> Toback;  ///< drop behind her once fallen apart
  engine::Ref<Z_up> zup;                                    ///< the doll's depth sorter

  /// Dresses the doll and draws which parts it has (see the class comment).
  void Awake() override;
  /// Falls apart, once: "destroy" now, Action two seconds of game time later.
  void DisperseDollParts();
  /// The head comes loose and hunts; the rest goes behind her.
  void Action();
};

}  // namespace game
