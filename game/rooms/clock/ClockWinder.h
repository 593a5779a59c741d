#pragma once
/// The winding post of one clock hand: an area event at the foot of the clock, bound to its interaction
/// trigger's action. A press turns the hand on to the next marker of the face, smoothly, so its trigger area
/// enters that marker and the clock reads it: clockwise when she stands at the post or to its right, back
/// (anticlockwise) when she stands to its left. The way is where she stands, not which button she
/// presses, so the one action of keyboard, controller and the on-screen button turns a hand both ways. From
/// a rest between markers a press goes to the nearest marker that way. Presses during a turn the same way
/// add one marker each, up to just short of a full turn; a press the other way turns back from where the
/// hand has got to. Acts only while activable. Once the clock is solved (ProgressFlag::clock_solved) the
/// hands run on their motors and presses do nothing.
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
  /// How far left of the post's middle (world units) she stands to wind the hand back, and how far from it
  /// she may stand at most to count as beside it.
  float back_beyond = 0.15f;
  float reach = 1.0f;

  /// One press of the action input: the way depends on where the player stands. Does nothing while not
  /// activable or once the clock is solved.
  void TurnHand();

  /// True while the hand is still on its way to the marker asked for.
  bool IsTurning() const { return turning_; }
  /// True when a press now would turn the hand back (anticlockwise).
  bool WindsBack() const;

  void FixedUpdate() override;
  void OnDisable() override;

 private:
  bool turning_ = false;
  float way_ = -1;    ///< -1 clockwise (the body's angle falls), +1 back
  float target_ = 0;  ///< body angle to reach, in degrees, continuous (not wrapped)
};

}  // namespace game
