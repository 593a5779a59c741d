#pragma once
/// One of the King's spinning cards: it turns about its own centre every physics step and kills the girl
/// the moment her body enters its trigger area. Where the card goes is its parent's business (the Card
/// Chamber turns whole rings of them); the card only spins and cuts.
#include "engine/core/Component.h"

namespace game {

class ShurikenCard : public engine::Component {
 public:
  float speed_rot = 2;  ///< degrees per second about the axis out of the screen

  void FixedUpdate() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;

  /// Takes the edge off for good: its trigger areas are switched off, so a card that is being put away
  /// (King.DissapearCards) cannot cut her on its way.
  void Disarm();
};

}  // namespace game
