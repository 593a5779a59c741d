/*
 * Ties a collider's life to the physics world and answers questions about its shape. Enabling
 * hands the collider to Physics2D, and disabling or destroying takes it out. Bounds and point
 * tests both go through CurrentShape, which reads the Box2D fixture if there is one and otherwise
 * builds a temporary shape from the transform, so they also work outside the world.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "engine/data/Reflect.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PoseMath.h"
#include "engine/physics/ShapeBuilder.h"

namespace engine {

namespace {
// Counts from 1 and never reuses a number, so a lower serial means an earlier collider.
uint64_t NextSerial() {
  static uint64_t next = 0;
  return ++next;
}
}  // namespace

PORCELAIN_COMPONENT(Collider2D) {
  t.Field("is_trigger", &Collider2D::is_trigger,
          "a trigger area: reports what enters, stays and leaves, and stops nothing");
  t.Field("offset", &Collider2D::offset, "centre of the shape in the object's local space (scaled by the transform)");
  t.Field("friction", &Collider2D::friction, "how much touching surfaces drag on each other (0 = ice)");
  t.Field("bounciness", &Collider2D::bounciness, "0 = no bounce, 1 = full bounce");
}

Collider2D::Collider2D() : serial_(NextSerial()) {}

void Collider2D::OnEnable() { Physics2D::Get().AddCollider(this); }
void Collider2D::OnDisable() { Physics2D::Get().RemoveCollider(this); }
void Collider2D::OnDestroy() { Physics2D::Get().RemoveCollider(this); }

Rigidbody2D* Collider2D::attachedRigidbody() const { return in_world_ ? attached_ : nullptr; }

namespace {

// The shape as it stands now: Box2D's when the collider has a fixture, else computed from the transform.
bool CurrentShape(const Collider2D& c, const b2Fixture* fixture, b2CircleShape& circle, b2PolygonShape& box,
                  const b2Shape*& shape, b2Transform& xf) {
  // The fixture shows the state last handed to Box2D; fields changed since then are not in it
  // until the next step.
  if (fixture) {
    shape = fixture->GetShape();
    xf = fixture->GetBody()->GetTransform();
    return true;
  }
  ColliderShape desc;
  Vector2 position;
  float angle = 0;
  if (!Physics2D::Get().ComputeWorldShape(&c, desc, position, angle)) return false;
  // The caller owns circle and box, so a shape built in them outlives this call.
  shape = MakeB2Shape(desc, circle, box);
  xf.Set(ToB2(position), angle);
  return true;
}

}  // namespace

Bounds2D Collider2D::bounds() const {
  b2CircleShape circle;
  b2PolygonShape box;
  const b2Shape* shape = nullptr;
  b2Transform xf;
  // Without a usable shape the bounds shrink to a point at the object's position.
  if (!CurrentShape(*this, fixture_, circle, box, shape, xf)) {
    const Vector2 p = transform().position().xy();
    return {p, p};
  }
  b2AABB aabb;
  shape->ComputeAABB(&aabb, xf, 0);
  // Box2D pads polygons by their skin radius; the bounds should be the shape itself.
  const float skin = shape->GetType() == b2Shape::e_polygon ? shape->m_radius : 0.0f;
  return {{aabb.lowerBound.x + skin, aabb.lowerBound.y + skin}, {aabb.upperBound.x - skin, aabb.upperBound.y - skin}};
}

bool Collider2D::OverlapPoint(Vector2 world_point) const {
  if (!IsFinite(world_point)) return false;
  b2CircleShape circle;
  b2PolygonShape box;
  const b2Shape* shape = nullptr;
  b2Transform xf;
  if (!CurrentShape(*this, fixture_, circle, box, shape, xf)) return false;
  return shape->TestPoint(xf, ToB2(world_point));
}

}  // namespace engine
