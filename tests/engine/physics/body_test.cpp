// Bodies and transforms: units, the two directions of pose syncing, parenting, and run-time switches.
#include <cmath>

#include "engine/physics/HingeJoint2D.h"
#include "physics_fixture.h"

namespace engine::physics_test {
namespace {

TEST_F(PhysicsTest, VelocityIsInUnitsPerSecondOfFixedSteps) {
  GameObject* go = Make("Ball", {0, 0});
  Rigidbody2D* rb = Body(go, BodyType2D::Dynamic);
  rb->angular_drag = 0;
  Circle(go, 0.5f);
  rb->SetVelocity({1, 0});
  rb->SetAngularVelocity(90);
  Step(50);  // one second
  EXPECT_NEAR(go->transform().position().x, 1.0f, 1e-4f);
  EXPECT_NEAR(go->transform().position().y, 0.0f, 1e-6f);
  EXPECT_NEAR(go->transform().rotation(), 90.0f, 1e-3f);
  EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-6f);
  EXPECT_NEAR(rb->position().x, 1.0f, 1e-4f);
}

TEST_F(PhysicsTest, KinematicVelocityAndGravityAreOffByDefault) {
  GameObject* k = Make("Mover", {0, 0});
  Rigidbody2D* rb = Body(k, BodyType2D::Kinematic);
  rb->SetVelocity({0, -2});
  GameObject* d = Make("Crate", {5, 0});
  Body(d, BodyType2D::Dynamic);
  Step(25);
  EXPECT_NEAR(k->transform().position().y, -1.0f, 1e-4f);
  EXPECT_EQ(d->transform().position().y, 0.0f) << "top-down: no gravity";
  Physics2D::Get().SetGravity({0, -10});  // wakes the crate, asleep after half a second at rest
  Step(25);
  EXPECT_LT(d->transform().position().y, -1.0f);
}

TEST_F(PhysicsTest, CodeMovesTheBodyAndTheBodyMovesTheTransform) {
  GameObject* go = Make("Player", {0, 0});
  Rigidbody2D* rb = Body(go, BodyType2D::Dynamic);
  Circle(go, 0.3f);
  Step();
  go->transform().SetPosition({4, 2});
  go->transform().SetRotation(30);
  Step();
  EXPECT_NEAR(rb->position().x, 4.0f, 1e-6f);
  EXPECT_NEAR(rb->position().y, 2.0f, 1e-6f);
  EXPECT_NEAR(rb->rotation(), 30.0f, 1e-4f);
  rb->SetVelocity({0, 5});
  Step(10);
  EXPECT_NEAR(go->transform().position().y, 3.0f, 1e-4f);
  EXPECT_NEAR(go->transform().position().x, 4.0f, 1e-5f);
  // Rigidbody2D setters move both at once.
  rb->SetPosition({-1, -1});
  EXPECT_EQ(go->transform().position().x, -1.0f);
  EXPECT_EQ(rb->position().y, -1.0f);
}

TEST_F(PhysicsTest, AChildBodyIsWrittenBackInLocalSpace) {
  GameObject* parent = Make("Room", {10, 0});
  parent->transform().SetRotation(90);
  GameObject* child = Make("Ball", {10, 1}, parent);  // local (1, 0)
  Rigidbody2D* rb = Body(child, BodyType2D::Dynamic);
  Circle(child, 0.2f);
  rb->SetVelocity({1, 0});  // world units per second, whatever the parent's rotation
  Step(50);
  EXPECT_NEAR(child->transform().position().x, 11.0f, 1e-4f);
  EXPECT_NEAR(child->transform().position().y, 1.0f, 1e-4f);
  EXPECT_NEAR(child->transform().localPosition().x, 1.0f, 1e-4f);
  EXPECT_NEAR(child->transform().localPosition().y, -1.0f, 1e-4f);

  // Moving the parent by code carries the child's body along.
  rb->SetVelocity({0, 0});
  parent->transform().SetPosition({20, 0});
  Step();
  EXPECT_NEAR(rb->position().x, 21.0f, 1e-4f);
  EXPECT_NEAR(rb->position().y, 1.0f, 1e-4f);
  // A body at rest leaves its transform untouched step after step.
  const unsigned version = child->transform().version();
  Step(5);
  EXPECT_EQ(child->transform().version(), version);
}

TEST_F(PhysicsTest, ABodyUnderAMovingBodyKeepsItsOwnMotion) {
  // A knife held by a bear: both have bodies; the child's world motion is its own, not its parent's plus
  // its own (the parent is written first, then the child against the parent's new pose).
  GameObject* bear = Make("Bear", {0, 0});
  Body(bear, BodyType2D::Kinematic)->SetVelocity({1, 0});
  Circle(bear, 0.3f);
  GameObject* knife = Make("Knife", {0, 1}, bear);
  Body(knife, BodyType2D::Kinematic)->SetVelocity({0, 1});
  Circle(knife, 0.1f, true);
  Step(50);
  EXPECT_NEAR(bear->transform().position().x, 1.0f, 1e-4f);
  EXPECT_NEAR(knife->transform().position().x, 0.0f, 1e-4f);
  EXPECT_NEAR(knife->transform().position().y, 2.0f, 1e-4f);
  EXPECT_NEAR(knife->transform().localPosition().x, -1.0f, 1e-4f);
}

TEST_F(PhysicsTest, AStaticColliderFollowsItsTransform) {
  GameObject* block = Make("Block", {0, 0});
  BoxCollider2D* box = Box(block, {1, 1});
  Step();
  EXPECT_TRUE(box->OverlapPoint({0, 0}));
  block->transform().SetPosition({5, 0});
  Step();
  EXPECT_EQ(Physics2D::Get().OverlapPoint({5, 0}), box);
  EXPECT_EQ(Physics2D::Get().OverlapPoint({0, 0}), nullptr);
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
}

TEST_F(PhysicsTest, BodyTypeSwitchesAtRunTime) {
  // The painting's square: kinematic on the wall, then dynamic so that it falls.
  Physics2D::Get().SetGravity({0, -10});
  GameObject* go = Make("Square", {0, 0});
  Rigidbody2D* rb = Body(go, BodyType2D::Kinematic);
  Box(go, {1, 1});
  Step(10);
  EXPECT_EQ(go->transform().position().y, 0.0f);
  EXPECT_TRUE(rb->isKinematic());
  rb->SetIsKinematic(false);
  EXPECT_FALSE(rb->isKinematic());
  Step(20);
  EXPECT_LT(go->transform().position().y, -0.5f);
  rb->body_type = BodyType2D::Static;  // a field change takes effect at the next step
  Step();
  const float y = go->transform().position().y;
  Step(5);
  EXPECT_EQ(go->transform().position().y, y);
  EXPECT_EQ(rb->velocity().y, 0.0f);
}

TEST_F(PhysicsTest, MovePositionGetsThereInOneStepAndKeepsTheVelocity) {
  GameObject* go = Make("Card", {0, 0});
  Rigidbody2D* rb = Body(go, BodyType2D::Kinematic);
  Circle(go, 0.2f);
  rb->SetVelocity({0.5f, 0});
  rb->MovePosition({1, 1});
  Step();
  EXPECT_NEAR(go->transform().position().x, 1.0f, 1e-4f);
  EXPECT_NEAR(go->transform().position().y, 1.0f, 1e-4f);
  EXPECT_EQ(rb->velocity().x, 0.5f);
  Step();
  EXPECT_NEAR(go->transform().position().x, 1.01f, 1e-4f);
  // Further than Box2D lets a body travel in one step: it is placed there directly.
  rb->MovePosition({30, 0});
  Step();
  EXPECT_NEAR(go->transform().position().x, 30.0f, 1e-4f);
}

TEST_F(PhysicsTest, ARigidbodyAddedLaterTakesOverTheColliders) {
  GameObject* go = Make("Crate", {0, 0});
  CircleCollider2D* c = Circle(go, 0.3f);
  GameObject* child = Make("Handle", {0.5f, 0}, go);
  BoxCollider2D* handle = Box(child, {0.2f, 0.2f});
  EXPECT_EQ(c->attachedRigidbody(), nullptr);
  Rigidbody2D* rb = Body(go, BodyType2D::Dynamic);
  EXPECT_EQ(c->attachedRigidbody(), rb);
  EXPECT_EQ(handle->attachedRigidbody(), rb);
  EXPECT_EQ(rb->attachedColliders().size(), 2u);
  rb->SetEnabled(false);
  EXPECT_EQ(c->attachedRigidbody(), nullptr) << "back to a static body of its own";
  EXPECT_TRUE(c->isInWorld());
  Step();
  EXPECT_EQ(Physics2D::Get().OverlapPoint({0.5f, 0}), handle);
}

TEST_F(PhysicsTest, ReparentingMovesAColliderToItsNewBody) {
  GameObject* cart = Make("Cart", {0, 0});
  Rigidbody2D* rb = Body(cart, BodyType2D::Kinematic);
  Circle(cart, 0.3f);
  GameObject* box = Make("Box", {3, 0});
  BoxCollider2D* col = Box(box, {0.5f, 0.5f});
  Step();
  box->transform().SetParent(&cart->transform());
  Step();
  EXPECT_EQ(col->attachedRigidbody(), rb);
  rb->SetVelocity({1, 0});
  Step(50);
  EXPECT_NEAR(box->transform().position().x, 4.0f, 1e-4f);
  EXPECT_TRUE(col->OverlapPoint({4, 0}));
  box->transform().SetParent(nullptr);
  Step();
  EXPECT_EQ(col->attachedRigidbody(), nullptr);
}

TEST_F(PhysicsTest, SettingsSurviveUntilTheWorldIsReset) {
  Physics2D::Install();  // twice is harmless
  int installed = 0;
  for (WorldSystem* s : World::Get().systems()) installed += s == &Physics2D::Get();
  EXPECT_EQ(installed, 1);
  Physics2D::Get().SetGravity({0, -9.8f});
  Physics2D::Get().SetGravity({NAN, 0});  // refused
  EXPECT_EQ(Physics2D::Get().gravity().y, -9.8f);
  World::Reset();
  EXPECT_EQ(Physics2D::Get().gravity().y, 0.0f);
  EXPECT_TRUE(Physics2D::IsInstalled());
}

TEST_F(PhysicsTest, BadNumbersAreRefusedWithAMessage) {
  Log::SetCapture(50);
  GameObject* go = Make("Ball", {0, 0});
  Rigidbody2D* rb = Body(go, BodyType2D::Dynamic);
  CircleCollider2D* c = Circle(go, 0.3f);
  rb->SetVelocity({NAN, 0});
  EXPECT_EQ(rb->velocity().x, 0.0f);
  c->radius = INFINITY;
  Step();
  EXPECT_FALSE(c->OverlapPoint({0, 0}));
  c->radius = 0;  // degenerate but usable: kept at the smallest size Box2D handles
  Step();
  EXPECT_TRUE(c->OverlapPoint({0, 0}));
  go->transform().SetPosition({NAN, 0});
  Step();
  go->transform().SetPosition({1, 0});
  Step();
  EXPECT_NEAR(rb->position().x, 1.0f, 1e-6f);
  const std::string log = Log::Captured();
  EXPECT_NE(log.find("velocity that is not a number"), std::string::npos);
  EXPECT_NE(log.find("size or offset is not a number"), std::string::npos);
  EXPECT_NE(log.find("position that is not a number"), std::string::npos);
  Log::SetCapture(0);
}

}  // namespace
}  // namespace engine::physics_test
