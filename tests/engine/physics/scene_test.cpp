// Physics components configured in scene data: field names and enumerations load, and a loaded scene
// behaves like one built in code.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/data/Reflect.h"
#include "engine/physics/HingeJoint2D.h"
#include "physics_fixture.h"
#include "tests/support/ScratchPath.h"

namespace engine::physics_test {
namespace {

// Loads scenes from JSON and checks that physics fields and enumeration names arrive in the
// components, that the loaded objects then move and report as expected, and that a bad name makes
// loading fail. HitLog components come with the scene, not from test code, so they report through
// this global list. The fixture does not clear it; a test that reads it must do so first.
std::vector<std::string> g_hits;

class HitLog : public Component {
 public:
  void OnTriggerEnter2D(Collider2D* other) override {
    g_hits.push_back(gameObject()->name() + " <- " + other->gameObject()->name() + " (" +
                     other->gameObject()->tag() + ")");
  }
};
PORCELAIN_COMPONENT(HitLog) {}

TEST_F(PhysicsTest, AClockHandFromSceneDataSweepsIntoItsMarker) {
  g_hits.clear();
  ASSERT_TRUE(World::Get().LoadSceneNow(PORCELAIN_SOURCE_DIR "/tests/engine/physics/clock_scene.json", -1));
  GameObject* hand = World::Get().Find("Hand");
  GameObject* player = World::Get().Find("Player");
  GameObject* cart = World::Get().Find("Cart");
  // Stops the test here if an object is missing, because the lines below dereference all three
  // pointers.
  ASSERT_TRUE(hand && player && cart);
  auto* hinge = hand->GetComponent<HingeJoint2D>();
  EXPECT_TRUE(hinge->use_motor);
  EXPECT_EQ(hinge->motor.motor_speed, -90.0f);
  EXPECT_EQ(hinge->motor.max_motor_torque, 500.0f);
  auto* prb = player->GetComponent<Rigidbody2D>();
  EXPECT_EQ(prb->collision_detection_mode, CollisionDetectionMode2D::Continuous);
  EXPECT_EQ(prb->sleep_mode, RigidbodySleepMode2D::StartAsleep);
  // Checked before the first step, so the sleep comes from the loaded setting and not from the
  // body settling.
  EXPECT_TRUE(prb->IsSleeping());
  EXPECT_TRUE(cart->GetComponent<Rigidbody2D>()->isKinematic());
  EXPECT_EQ(cart->GetComponent<Rigidbody2D>()->mass, 4.0f);

  // Clockwise at 90 degrees per second: the tip reaches the marker below the pivot in about a second.
  Step(40);
  // After 40 steps the hand has turned about 72 degrees, short of the marker; after 60 it is at
  // about 108 and has passed it.
  EXPECT_TRUE(g_hits.empty());
  Step(20);
  EXPECT_EQ(g_hits, (std::vector<std::string>{"Hand <- Marker3 (TimerTrigger)", "Marker3 <- Hand (Untagged)"}));
  EXPECT_NEAR(hinge->jointAngle(), -90.0f * 60 / 50, 3.0f);
}

TEST_F(PhysicsTest, AWrongBodyTypeNameIsALoadError) {
  const std::string path = test_support::ScratchPath("physics_bad_scene.json");
  {
    FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(R"({"objects": [{"name": "Box", "components": [{"type": "Rigidbody2D", "fields": {"body_type": "floaty"}}]}]})", f);
    // Closing flushes the text to disk before the loader opens the file.
    std::fclose(f);
  }
  // Capture must be on before the load, or the error message would not be there to search.
  Log::SetCapture(20);
  EXPECT_FALSE(World::Get().LoadSceneNow(path, -1));
  EXPECT_NE(Log::Captured().find("body_type"), std::string::npos);
  EXPECT_NE(Log::Captured().find("kinematic"), std::string::npos) << "the message lists the names it accepts";
  Log::SetCapture(0);
  std::remove(path.c_str());
}

}  // namespace
}  // namespace engine::physics_test
