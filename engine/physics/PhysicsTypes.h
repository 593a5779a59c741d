#pragma once
/// Small value types of the 2D physics API: body kinds, sleep and collision-detection modes, force modes
/// and world-space bounds. Angles in this module are degrees, counter-clockwise; lengths are world units.
#include "engine/core/Math.h"

namespace engine {

/// How a body moves. Dynamic bodies are moved by forces and contacts; kinematic bodies only by their
/// velocity or by code; static bodies only by code.
enum class BodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };

/// Whether a body may fall asleep when it comes to rest, and how it starts.
enum class RigidbodySleepMode2D { NeverSleep = 0, StartAwake = 1, StartAsleep = 2 };

/// Continuous detection keeps fast bodies from tunnelling through other moving bodies (a Box2D bullet).
enum class CollisionDetectionMode2D { Discrete = 0, Continuous = 1 };

/// Force: applied over the coming physics step (newtons). Impulse: an immediate change of momentum.
enum class ForceMode2D { Force = 0, Impulse = 1 };

/// An axis-aligned box in world units.
struct Bounds2D {
  Vector2 min{};
  Vector2 max{};
  Vector2 center() const { return (min + max) * 0.5f; }
  Vector2 size() const { return max - min; }
  Vector2 extents() const { return (max - min) * 0.5f; }
  /// True when p lies inside or on the edge.
  bool Contains(Vector2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  bool Intersects(const Bounds2D& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
  }
};

}  // namespace engine
