#pragma once
/// Internal to the physics module: the Box2D shape for a collider's description, with sizes kept above
/// the smallest extent Box2D can work with.
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_polygon_shape.h>

#include "engine/physics/Collider2D.h"

namespace engine {

/// Smallest half extent or radius given to Box2D; a zero-sized shape would break its mass computation.
constexpr float kMinShapeExtent = 1e-3f;

/// False when the description holds a value that is not a finite number.
bool IsUsableShape(const ColliderShape& s);

/// Fills one of the two shapes and returns it.
const b2Shape* MakeB2Shape(const ColliderShape& s, b2CircleShape& circle, b2PolygonShape& box);

}  // namespace engine
