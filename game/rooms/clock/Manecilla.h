#pragma once
/// A hand of the clock. Its trigger area, near its tip, enters the markers of the face as the hand turns;
/// each marker entered becomes the hand's reading on the clock (hour or minute), and the clock checks for
/// its solution. Only entering counts: the last marker entered stays the reading wherever the hand rests.
/// Once the clock is solved (ProgressFlag::clock_solved) the hands run on their motors and read nothing.
#include "engine/core/Component.h"

namespace game {

class Area12_Puzzle;

class Manecilla : public engine::Component {
 public:
  enum class Type { hora = 0, min = 1 };

  Type type = Type::hora;
  engine::Ref<Area12_Puzzle> reloj;

  void OnTriggerEnter2D(engine::Collider2D* other) override;
};

}  // namespace game
