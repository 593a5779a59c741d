/*
 * Picks the control a directional move lands on, and times the moves of a held direction.
 * FindSelectable keeps nothing between calls and works from screen rects or the explicit links;
 * MoveRepeater remembers the held direction, its last move and how many moves it has made.
 */
#include "engine/ui/Navigation.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/UiLayout.h"

namespace engine {
namespace {

// Screen space has y growing downwards; "up" is -y.
Vector2 DirVector(MoveDirection d) {
  switch (d) {
    case MoveDirection::Left: return {-1, 0};
    case MoveDirection::Up: return {0, -1};
    case MoveDirection::Right: return {1, 0};
    case MoveDirection::Down: return {0, 1};
  }
  return {};
}

Rect RectOf(const Selectable& s) { return NodeOf(*s.gameObject()).Screen(); }

}  // namespace

Selectable* FindSelectable(const Selectable& from, MoveDirection d, std::span<Selectable* const> candidates) {
  if (from.navigation == NavigationMode::Explicit) {
    // Pass over neighbours that are switched off; a loop of them ends where it started.
    Selectable* next = from.ExplicitNeighbour(d);
    // The hop limit ends a loop of switched-off neighbours that never comes back to from.
    for (size_t hops = 0; next && hops <= candidates.size() + 1; ++hops) {
      if (next == &from) return nullptr;
      if (next->IsNavigable()) return next;
      next = next->ExplicitNeighbour(d);
    }
    return nullptr;
  }
  if (from.navigation == NavigationMode::None) return nullptr;

  const Vector2 dir = DirVector(d);
  const Rect r = RectOf(from);
  const Vector2 centre{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
  // The middle of the side facing d; candidates' centres are measured from here, not from the
  // centre of from.
  const Vector2 edge{centre.x + dir.x * r.w * 0.5f, centre.y + dir.y * r.h * 0.5f};
  Selectable* best = nullptr;
  float best_score = 0;
  for (Selectable* c : candidates) {
    if (c == &from || !c->IsNavigable()) continue;
    const Rect cr = RectOf(*c);
    const Vector2 v{cr.x + cr.w * 0.5f - edge.x, cr.y + cr.h * 0.5f - edge.y};
    const float along = v.x * dir.x + v.y * dir.y;
    // Also drops a centre lying exactly on the edge point, which would divide by zero below.
    if (along <= 0) continue;
    // Cosine over distance, without a square root. A control 100 straight ahead scores 0.01; one
    // 50 ahead and 60 aside is nearer but scores 50 / 6100, about 0.008, and loses. On a tie the
    // earlier candidate stays.
    const float score = along / (v.x * v.x + v.y * v.y);
    if (score > best_score) {
      best_score = score;
      best = c;
    }
  }
  return best;
}

// With delay 0.5 and rate 10, a held direction moves at 0, 0.5, 0.6 and 0.7 seconds. A rate of 0
// or less stops after the delayed move. out is written only when the result is true.
bool MoveRepeater::Update(Vector2 axes, float threshold, double now, float delay, float rate, MoveDirection& out) {
  const bool h = std::fabs(axes.x) > threshold, v = std::fabs(axes.y) > threshold;
  if (!h && !v) {
    Reset();
    return false;
  }
  MoveDirection d;
  if (h && (!v || std::fabs(axes.x) >= std::fabs(axes.y))) {
    d = axes.x > 0 ? MoveDirection::Right : MoveDirection::Left;
  } else {
    d = axes.y > 0 ? MoveDirection::Up : MoveDirection::Down;
  }
  bool move = false;
  if (!held_ || d != last_) {
    move = true;
    count_ = 0;
  } else if (count_ == 1) {
    // The small allowance keeps rounding in the times from putting a due move off by a frame.
    move = now + 1e-6 >= last_time_ + delay;
  } else {
    move = rate > 0 && now + 1e-6 >= last_time_ + 1.0 / rate;
  }
  held_ = true;
  last_ = d;
  if (move) {
    ++count_;
    last_time_ = now;
    out = d;
  }
  return move;
}

}  // namespace engine
