#pragma once
/// Internal to the physics module: world poses read off a transform chain in one walk, and the conversions
/// between engine and Box2D values. Uses only the transforms' local values, so the same chain always gives
/// bit-identical results (the step compares poses exactly to tell code moves apart).
#include <cstdint>

#include <box2d/b2_math.h>

#include "engine/core/Math.h"

namespace engine {

class Transform;

struct WorldPose {
  Vector2 position{};
  float rotation = 0;  ///< degrees in [0, 360)
  float z = 0;
  int depth = 0;       ///< number of ancestors
};

/// The world position, rotation and depth of a transform.
WorldPose ComputeWorldPose(const Transform& t);

/// Applies one transform's local pose (scale, rotation, translation) to a point of its local space.
Vector2 ApplyLocal(const Transform& t, Vector2 p);

/// The angle in radians equal to `degrees` modulo a full turn that lies nearest to `near_rad`, so bodies
/// keep a continuous angle when code turns them.
float NearestAngle(float degrees, float near_rad);

/// Mixes a parent pointer into a chain signature.
inline uint64_t MixSignature(uint64_t sig, const void* p) {
  uint64_t x = sig ^ (reinterpret_cast<uintptr_t>(p) + 0x9e3779b97f4a7c15ull + (sig << 6) + (sig >> 2));
  x ^= x >> 31;
  x *= 0xbf58476d1ce4e5b9ull;
  return x ^ (x >> 29);
}

inline b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
inline Vector2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }
inline bool IsFinite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace engine
