#pragma once
/// Keyboard and controller navigation between controls: which control lies in a direction, and when a held
/// direction moves again. Internal to the interface module (and its tests).
#include <span>

#include "engine/core/Math.h"
#include "engine/ui/Selectable.h"

namespace engine {

/// The control that a move from `from` in direction d lands on, or nullptr (navigation never wraps).
/// Explicit navigation follows the neighbour fields, passing over neighbours that cannot be navigated to;
/// automatic navigation picks, among the navigable candidates ahead of from's edge, the one that is both
/// near and in line (the largest cosine / distance).
Selectable* FindSelectable(const Selectable& from, MoveDirection d, std::span<Selectable* const> candidates);

/// Turns a held axis pair into edge-triggered moves with a repeat delay and rate (real time).
class MoveRepeater {
 public:
  /// The move to make this frame, if any: on the first frame a direction is pushed (or changes), again
  /// after `delay` seconds of holding it, then every 1 / rate seconds. Axes: x right, y up.
  bool Update(Vector2 axes, float threshold, double now, float delay, float rate, MoveDirection& out);
  void Reset() { held_ = false; count_ = 0; }

 private:
  bool held_ = false;
  MoveDirection last_{};
  double last_time_ = 0;
  int count_ = 0;
};

}  // namespace engine
