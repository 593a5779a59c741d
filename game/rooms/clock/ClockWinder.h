#pragma once
/// The winding post of one clock hand: an area event at the foot of the clock, bound to its interaction
/// trigger's action. Each press turns the hand clockwise to the next marker of the face (from a rest
/// between markers, to the nearest one ahead), smoothly, so its trigger area enters that marker and the
/// clock reads it. Presses during a turn add one marker each, up to just short of a full turn. The same
/// press serves the keyboard, the controller and the on-screen button, and acts only while activable.
/// Once the clock is solved (ProgressFlag::clock_solved) the hands run on their motors and presses do nothing.
///
/// The hand's rotation 0 points at 12; a marker k sits at k x 30 degrees clockwise.
#include "engine/core/Component.h"
#include "game/core/Progress.h"
#include "game/ui/AreaEvent.h"

namespace engine {
class Rigidbody2D;
}

namespace game {

class ClockWinder : public AreaEvent {
 public:
  engine::Ref<engine::Rigidbody2D> hand;  ///< the hand's body (dynamic, on its hinge, motor off)
  float degrees_per_second = 120;          ///< turning speed: a marker every quarter second by default
  bool use_sound = true;
  int sound = Index(Sfx::porcelain_creak);  ///< effect played at each press that turns the hand (a creak)

  /// One press of the action input. Does nothing while not activable or once the clock is solved.
  void TurnHand();

  /// True while the hand is still on its way to the marker asked for.
  bool IsTurning() const { return turning_; }

  void FixedUpdate() override;
  void OnDisable() override;

 private:
  bool turning_ = false;
  float target_ = 0;  ///< body angle to reach, in degrees, continuous (not wrapped)
};

}  // namespace game
