// Solid contacts: who blocks whom, and what OnCollisionEnter2D tells each side.
#include <string>
#include <vector>

#include "physics_fixture.h"

namespace engine::physics_test {
namespace {

// Sets its body's velocity every physics step, as the player's movement does.
class Walker : public Component {
 public:
  Vector2 velocity{10, 0};
  // GetComponent's result is used unchecked, so the Rigidbody2D must sit on the Walker's own
  // object. Writing the velocity again on every step keeps pressing a blocked body against its
  // obstacle.
  void FixedUpdate() override { GetComponent<Rigidbody2D>()->SetVelocity(velocity); }
};

struct DoorScene {
  GameObject* door;
  GameObject* player;
  Probe* door_probe;
  Probe* player_probe;
};

class CollisionTest : public PhysicsTest {
 protected:
  // The door's box is 1 wide and centred on the origin, so its left face is at x = -0.5. A player
  // of radius 0.3 coming from -3 touches it with her centre at -0.8. The door gets no Rigidbody2D,
  // which makes it a static obstacle.
  DoorScene MakeDoorScene() {
    DoorScene s;
    s.door = Make("Door", {0, 0});
    s.door->SetTag("Door");
    s.door_probe = ProbeOn(s.door);
    Box(s.door, {1, 2});
    s.player = Make("Player", {-3, 0});
    s.player->SetTag("Player");
    s.player_probe = ProbeOn(s.player);
    Body(s.player, BodyType2D::Dynamic)->freeze_rotation = true;
    Circle(s.player, 0.3f);
    s.player->AddComponent<Walker>();
    return s;
  }
};

TEST_F(CollisionTest, DynamicBodyHitsAStaticDoorOnceAndIsBlocked) {
  DoorScene s = MakeDoorScene();
  std::vector<std::string> door_saw;
  Vector2 door_relative{}, door_normal{};
  int door_contacts = 0;
  Rigidbody2D* door_saw_body = nullptr;
  Collider2D* door_saw_collider = nullptr;
  Collider2D* door_own_collider = nullptr;
  // The lambda captures locals by reference, so they must outlive the Step call below. Everything
  // is copied out here and compared after stepping.
  s.door_probe->on_collision = [&](Probe&, const Collision2D& c) {
    door_saw.push_back(c.gameObject()->tag());
    door_relative = c.relativeVelocity();
    door_contacts = c.contactCount();
    door_normal = c.GetContact(0).normal;
    door_saw_body = c.rigidbody();
    door_saw_collider = c.collider();
    door_own_collider = c.otherCollider();
  };
  std::vector<std::string> player_saw;
  // Starts as a non-null dummy, since the expected result is nullptr: if the callback never ran,
  // the check below would fail instead of passing by accident. It is only compared, never
  // dereferenced.
  Rigidbody2D* player_saw_body = reinterpret_cast<Rigidbody2D*>(1);
  s.player_probe->on_collision = [&](Probe&, const Collision2D& c) {
    player_saw.push_back(c.gameObject()->tag());
    player_saw_body = c.rigidbody();
  };

  Step(40);  // 0.8 s at 10 units/s: well past the door if nothing stopped her
  EXPECT_EQ(door_saw, (std::vector<std::string>{"Player"}));
  EXPECT_EQ(player_saw, (std::vector<std::string>{"Door"}));
  EXPECT_EQ(door_saw_body, s.player->GetComponent<Rigidbody2D>());
  EXPECT_EQ(door_saw_collider, s.player->GetComponent<Collider2D>());
  EXPECT_EQ(door_own_collider, s.door->GetComponent<Collider2D>());
  EXPECT_EQ(player_saw_body, nullptr) << "the door has no Rigidbody2D";
  EXPECT_GE(door_contacts, 1);
  // This is the approach speed, 10 towards +x, not the near-zero speed left once the door has
  // stopped her.
  EXPECT_NEAR(door_relative.x, 10.0f, 1e-3f);
  EXPECT_NEAR(door_normal.x, -1.0f, 1e-4f) << "from the door towards the player";
  EXPECT_NEAR(s.player->transform().position().x, -0.8f, 0.02f);
  // Walker keeps her pressed against the door for the remaining steps, yet the enter is counted
  // once. Solid contacts also leave the trigger counter at 0.
  EXPECT_EQ(s.door_probe->collisions, 1);
  EXPECT_EQ(s.door_probe->enters, 0);
}

TEST_F(CollisionTest, TheDoorOpensInsideItsCallback) {
  DoorScene s = MakeDoorScene();
  // Opening: the door takes itself away while Box2D's contact is still being reported; she walks on.
  s.door_probe->on_collision = [](Probe& self, const Collision2D& c) {
    if (c.gameObject()->CompareTag("Player")) self.gameObject()->SetActive(false);
  };
  // At 0.2 units per step, 60 steps cover up to 12 units. A centre beyond 1.0 is clear of the
  // door, whose right face plus her radius ends at 0.8.
  Step(60);
  EXPECT_EQ(s.door_probe->collisions, 1);
  EXPECT_EQ(s.player_probe->collisions, 0) << "the door left before the player's side was told";
  EXPECT_GT(s.player->transform().position().x, 1.0f);
}

TEST_F(CollisionTest, AChildColliderHitsForItsBody) {
  GameObject* wall = Make("Wall", {0, 0});
  Probe* wall_probe = ProbeOn(wall);
  Box(wall, {1, 4});
  GameObject* player = Make("Player", {-3, 0});
  player->SetTag("Player");
  Probe* player_probe = ProbeOn(player);
  Body(player, BodyType2D::Dynamic)->freeze_rotation = true;
  player->AddComponent<Walker>();
  // The position is in world space even with a parent, so the hull lies exactly on the player. It
  // has no body of its own; its circle belongs to the player's.
  GameObject* hull = Make("Hull", {-3, 0}, player);
  hull->SetTag("Hull");
  Probe* hull_probe = ProbeOn(hull);
  Circle(hull, 0.3f);
  std::string seen_object, seen_collider_object;
  wall_probe->on_collision = [&](Probe&, const Collision2D& c) {
    seen_object = c.gameObject()->name();
    seen_collider_object = c.collider()->gameObject()->name();
  };
  Step(40);
  EXPECT_EQ(seen_object, "Player") << "the other side's object is its body's object";
  EXPECT_EQ(seen_collider_object, "Hull");
  // One contact reaches both probes: the one beside the collider and the one on the body's object.
  EXPECT_EQ(hull_probe->collisions, 1);
  EXPECT_EQ(player_probe->collisions, 1);
  EXPECT_NEAR(player->transform().position().x, -0.8f, 0.02f);
}

TEST_F(CollisionTest, KinematicAndStaticSolidsPassThroughEachOther) {
  GameObject* wall = Make("Wall", {0, 0});
  Probe* wall_probe = ProbeOn(wall);
  Box(wall, {1, 4});
  GameObject* mover = Make("Mover", {-3, 0});
  Body(mover, BodyType2D::Kinematic)->SetVelocity({10, 0});
  Circle(mover, 0.3f);
  Step(50);
  EXPECT_EQ(wall_probe->collisions, 0);
  // Nothing slows the mover: 50 steps of 0.2 take it from -3 to 7, straight through the wall.
  EXPECT_NEAR(mover->transform().position().x, 7.0f, 1e-3f);
}

TEST_F(CollisionTest, AKinematicBodyPushesADynamicOne) {
  // The bears: pushed around by the player.
  GameObject* pusher = Make("Pusher", {-2, 0});
  Body(pusher, BodyType2D::Kinematic)->SetVelocity({2, 0});
  Box(pusher, {1, 1});
  GameObject* bear = Make("Bear", {0, 0});
  Probe* bear_probe = ProbeOn(bear);
  Body(bear, BodyType2D::Dynamic);
  Circle(bear, 0.4f);
  Step(50);
  EXPECT_EQ(bear_probe->collisions, 1);
  // The pusher's right face starts at -1.5 and ends near 0.5 after one second, so the bear, of
  // radius 0.4, must have been moved to about 0.9 or further.
  EXPECT_GT(bear->transform().position().x, 0.5f);
}

}  // namespace
}  // namespace engine::physics_test
