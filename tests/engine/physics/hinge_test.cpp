// Hinges: a bar on a pivot turned by a push, and by its motor once that is switched on.
#include "engine/physics/HingeJoint2D.h"
#include "physics_fixture.h"

namespace engine::physics_test {
namespace {

// Pins bars to the world with a hinge, steps the simulation and compares joint angle, speed and
// position with what the elapsed time predicts. MakeHand adds and sets up the components while the
// bar is inactive, so it enters the world complete, with motor values filled in but the motor off.
// The tests then change flags and speeds on the live joint, which must follow them in later steps.
// Fifty steps make one second.
class HingeTest : public PhysicsTest {
 protected:
  // A clock hand: a 2 x 0.2 bar pinned to the world at its centre.
  HingeJoint2D* MakeHand(const char* name, Vector2 at) {
    GameObject* bar = GameObject::Create(name);
    bar->SetActive(false);
    bar->transform().SetPosition(at);
    Rigidbody2D* rb = bar->AddComponent<Rigidbody2D>();
    rb->angular_drag = 0;
    Box(bar, {2, 0.2f});
    HingeJoint2D* h = bar->AddComponent<HingeJoint2D>();
    h->motor.motor_speed = 90;
    h->motor.max_motor_torque = 1000;
    bar->SetActive(true);
    return h;
  }
};

TEST_F(HingeTest, APushTurnsTheBarAroundItsPivot) {
  HingeJoint2D* h = MakeHand("Hand", {0, 0});
  // The ball meets the bar 0.8 right of the pivot, which gives the push its leverage. Its top
  // starts 1.7 below the bar and rises 0.1 per step, so contact comes after about 17 of the 40
  // steps.
  GameObject* ball = Make("Ball", {0.8f, -2});
  Body(ball, BodyType2D::Dynamic)->SetVelocity({0, 5});
  Circle(ball, 0.2f);
  Step(40);
  EXPECT_TRUE(h->isBuilt());
  EXPECT_GT(h->jointAngle(), 5.0f) << "hit below its right end, the bar turns counter-clockwise";
  const Vector3 pivot = h->transform().position();
  EXPECT_NEAR(pivot.x, 0.0f, 0.01f) << "the pivot holds";
  EXPECT_NEAR(pivot.y, 0.0f, 0.01f);
  EXPECT_NEAR(h->transform().rotation(), NormalizeDegrees(h->jointAngle()), 0.01f);
}

TEST_F(HingeTest, AMotorSwitchedOnTurnsTheBarAtItsSpeed) {
  HingeJoint2D* h = MakeHand("Hand", {0, 0});
  Step(25);
  EXPECT_EQ(h->jointAngle(), 0.0f) << "the motor is off until the clock is solved";
  h->use_motor = true;  // as the puzzle does at run time
  Step(50);
  EXPECT_NEAR(h->jointSpeed(), 90.0f, 0.5f);
  EXPECT_NEAR(h->jointAngle(), 90.0f, 3.0f);
  EXPECT_NEAR(h->transform().rotation(), h->jointAngle(), 0.01f);
  h->motor.motor_speed = -45;
  // One second at -45 degrees per second takes the angle from 90 back to 45.
  Step(50);
  EXPECT_NEAR(h->jointAngle(), 45.0f, 3.0f);
  h->use_motor = false;
  // Without angular drag the bar would keep turning after the motor is off, so its speed is zeroed
  // by hand. A motor still running would drive it back to -45.
  h->GetComponent<Rigidbody2D>()->SetAngularVelocity(0);
  Step(10);
  EXPECT_NEAR(h->jointSpeed(), 0.0f, 1e-3f);
}

TEST_F(HingeTest, LimitsStopTheBarAndTheJointComesBackWithItsBody) {
  HingeJoint2D* h = MakeHand("Hand", {0, 0});
  h->use_limits = true;
  h->limits.min = 0;
  h->limits.max = 30;
  h->use_motor = true;
  // Unlimited, the motor would reach 90 degrees in this second; the upper limit holds it at 30.
  Step(50);
  EXPECT_NEAR(h->jointAngle(), 30.0f, 1.0f);
  Rigidbody2D* rb = h->GetComponent<Rigidbody2D>();
  rb->SetEnabled(false);
  EXPECT_FALSE(h->isBuilt());
  rb->SetEnabled(true);
  Step();
  EXPECT_TRUE(h->isBuilt());
}

TEST_F(HingeTest, AHingeOnACopyHoldsTheCopy) {
  HingeJoint2D* h = MakeHand("Hand", {0, 0});
  // Set before copying, so the copy must carry the flag too: both bars turn 45 degrees in half a
  // second.
  h->use_motor = true;
  GameObject* copy = World::Get().Instantiate(*h->gameObject(), Vector3{5, 0, 0}, 0);
  HingeJoint2D* hc = copy->GetComponent<HingeJoint2D>();
  Step(25);
  EXPECT_TRUE(hc->isBuilt());
  EXPECT_NEAR(copy->transform().position().x, 5.0f, 0.01f) << "pinned where the copy was made, not at the original";
  EXPECT_NEAR(hc->jointAngle(), 45.0f, 3.0f);
  EXPECT_NEAR(h->jointAngle(), 45.0f, 3.0f);
}

}  // namespace
}  // namespace engine::physics_test
