#pragma once
/// Internal to the physics module: what Box2D calls back while the world is locked. Nothing here reaches
/// user code: solid contacts are only recorded (dispatched after the step), sensors are kept out of Box2D's
/// contact pipeline (the world computes trigger overlaps itself), and pointers to destroyed Box2D objects
/// are cleared.
#include <box2d/box2d.h>

#include "engine/physics/Physics2D.h"

namespace engine {

class Physics2D::Listener final : public b2ContactListener, public b2ContactFilter, public b2DestructionListener {
 public:
  explicit Listener(Physics2D& physics) : physics_(physics) {}

  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
  void BeginContact(b2Contact* contact) override;
  void SayGoodbye(b2Joint* joint) override;
  void SayGoodbye(b2Fixture* fixture) override;

 private:
  Physics2D& physics_;
};

}  // namespace engine
