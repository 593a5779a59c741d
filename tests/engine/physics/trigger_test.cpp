// Trigger areas: which pairs report, the enter / stay / exit sequence, and callbacks that change the world
// while the physics step is dispatching.
#include <string>
#include <vector>

#include "engine/data/Reflect.h"
#include "physics_fixture.h"

namespace engine::physics_test {
namespace {

PORCELAIN_COMPONENT(Probe) {}

// Moves its object along x by a fixed amount in every FixedUpdate, as the game's code-moved hazards do.
class StepMover : public Component {
 public:
  float dx = 0.5f;
  void FixedUpdate() override {
    Vector3 p = transform().position();
    p.x += dx;
    transform().SetPosition(p);
  }
};

enum class MoverKind { KinematicMovedByCode, NoBodyMovedByCode, DynamicWithVelocity, DynamicMovedByCode };

struct PassCase {
  const char* name;
  MoverKind mover;
  bool area_has_body;  // a kinematic body on the area, else none
  bool mover_is_trigger;
};

class TriggerPassTest : public PhysicsTest, public ::testing::WithParamInterface<PassCase> {};

// The mover starts at x = -3 and advances 0.5 per physics step through a 2x2 area centred on the origin; a
// circle of radius 0.3 overlaps the area for x in (-1.3, 1.3), i.e. at steps 4 to 8.
TEST_P(TriggerPassTest, EntersStaysEveryStepAndExitsOnce) {
  const PassCase& pc = GetParam();
  GameObject* area = Make("Area", {0, 0});
  ProbeOn(area);
  if (pc.area_has_body) Body(area, BodyType2D::Kinematic);
  Box(area, {2, 2}, true);

  GameObject* mover = Make("Mover", {-3, 0});
  ProbeOn(mover);
  switch (pc.mover) {
    case MoverKind::KinematicMovedByCode:
      Body(mover, BodyType2D::Kinematic);
      mover->AddComponent<StepMover>();
      break;
    case MoverKind::NoBodyMovedByCode:
      mover->AddComponent<StepMover>();
      break;
    case MoverKind::DynamicWithVelocity:
      Body(mover, BodyType2D::Dynamic)->SetVelocity({25, 0});
      break;
    case MoverKind::DynamicMovedByCode:
      Body(mover, BodyType2D::Dynamic);
      mover->AddComponent<StepMover>();
      break;
  }
  Circle(mover, 0.3f, pc.mover_is_trigger);

  std::vector<std::string> expected;
  for (int step = 1; step <= 11; ++step) {
    Step();
    if (step == 4) {
      expected.push_back("enter Area Mover");
      expected.push_back("enter Mover Area");
    } else if (step > 4 && step <= 8) {
      expected.push_back("stay Area Mover");
      expected.push_back("stay Mover Area");
    } else if (step == 9) {
      expected.push_back("exit Area Mover");
      expected.push_back("exit Mover Area");
    }
    EXPECT_EQ(Events(), expected) << "after step " << step << ", mover at x = " << mover->transform().position().x;
  }
  // A trigger never pushes: the dynamic mover kept its speed through the area.
  if (pc.mover == MoverKind::DynamicWithVelocity) {
    EXPECT_NEAR(mover->GetComponent<Rigidbody2D>()->velocity().x, 25.0f, 1e-4f);
    EXPECT_NEAR(mover->transform().position().x, -3 + 0.5f * 11, 1e-3f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    BodyTypes, TriggerPassTest,
    ::testing::Values(PassCase{"StaticAreaKinematicMover", MoverKind::KinematicMovedByCode, false, false},
                      PassCase{"StaticAreaNoBodyMover", MoverKind::NoBodyMovedByCode, false, false},
                      PassCase{"StaticAreaDynamicMover", MoverKind::DynamicWithVelocity, false, false},
                      PassCase{"StaticAreaDynamicMoverMovedByCode", MoverKind::DynamicMovedByCode, false, false},
                      PassCase{"KinematicAreaKinematicMover", MoverKind::KinematicMovedByCode, true, false},
                      PassCase{"TriggerMeetsTriggerWithoutBodies", MoverKind::NoBodyMovedByCode, false, true},
                      PassCase{"TriggerMeetsTriggerDynamic", MoverKind::DynamicWithVelocity, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, StayComesOncePerPhysicsStepWhateverTheFrameLength) {
  GameObject* area = Make("Area", {0, 0});
  Probe* area_probe = ProbeOn(area);
  Box(area, {2, 2}, true);
  GameObject* player = Make("Player", {0, 0});
  Body(player, BodyType2D::Dynamic);
  Circle(player, 0.3f);

  Step();
  EXPECT_EQ(area_probe->enters, 1);
  EXPECT_EQ(area_probe->stays, 0);
  Step(5);
  EXPECT_EQ(area_probe->stays, 5);
  World::Get().Frame(0.06);  // three physics steps in one frame
  EXPECT_EQ(area_probe->stays, 8);
  World::Get().Frame(0.01);  // no physics step yet
  EXPECT_EQ(area_probe->stays, 8);
  World::Get().Frame(0.01);
  EXPECT_EQ(area_probe->stays, 9);
  EXPECT_EQ(area_probe->enters, 1);
  EXPECT_EQ(area_probe->exits, 0);
}

// Leaving the world by any road sends the exit that is due to the side that stays, once, and only that
// side; afterwards nothing more is reported.
enum class Leave { Deactivate, Destroy, DisableCollider, DestroyImmediate };

class LeaveTest : public PhysicsTest, public ::testing::WithParamInterface<Leave> {};

TEST_P(LeaveTest, SendsTheExitAtOnceToTheOtherSide) {
  GameObject* area = Make("Area", {0, 0});
  Probe* area_probe = ProbeOn(area);
  Box(area, {2, 2}, true);
  GameObject* player = Make("Player", {0, 0});
  Probe* player_probe = ProbeOn(player);
  Body(player, BodyType2D::Dynamic);
  CircleCollider2D* col = Circle(player, 0.3f);
  Step(3);
  ASSERT_EQ(area_probe->stays, 2);

  switch (GetParam()) {
    case Leave::Deactivate: player->SetActive(false); break;
    case Leave::DisableCollider: col->SetEnabled(false); break;
    case Leave::DestroyImmediate: World::Get().DestroyImmediate(player); break;
    case Leave::Destroy:
      World::Get().Destroy(player);
      EXPECT_EQ(area_probe->exits, 0) << "destruction waits for the end of the frame";
      Step();  // its last step still counts as a stay; the exit comes when it is destroyed
      EXPECT_EQ(area_probe->stays, 3);
      break;
  }
  EXPECT_EQ(area_probe->exits, 1);
  EXPECT_EQ(Count("exit Area Player"), 1);
  EXPECT_EQ(Count("exit Player Area"), 0);
  const int stays = area_probe->stays;
  Step(3);
  EXPECT_EQ(area_probe->exits, 1);
  EXPECT_EQ(area_probe->stays, stays);
  if (GetParam() == Leave::Deactivate || GetParam() == Leave::DisableCollider) {
    EXPECT_EQ(player_probe->exits, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Roads, LeaveTest,
                         ::testing::Values(Leave::Deactivate, Leave::Destroy, Leave::DisableCollider,
                                           Leave::DestroyImmediate));

TEST_F(PhysicsTest, ComingBackAfterLeavingEntersAgain) {
  GameObject* area = Make("Area", {0, 0});
  Probe* area_probe = ProbeOn(area);
  Box(area, {2, 2}, true);
  GameObject* player = Make("Player", {0, 0});
  Body(player, BodyType2D::Dynamic);
  Circle(player, 0.3f);
  Step(2);
  player->SetActive(false);
  Step();
  player->SetActive(true);
  Step(2);
  EXPECT_EQ(area_probe->enters, 2);
  EXPECT_EQ(area_probe->exits, 1);
  EXPECT_EQ(area_probe->stays, 2);
}

TEST_F(PhysicsTest, ABodyTakenOutOfTheSimulationExitsAtTheNextStep) {
  GameObject* area = Make("Area", {0, 0});
  Probe* area_probe = ProbeOn(area);
  Box(area, {2, 2}, true);
  GameObject* player = Make("Player", {0, 0});
  Rigidbody2D* rb = Body(player, BodyType2D::Dynamic);
  Circle(player, 0.3f);
  Step(2);
  rb->simulated = false;
  Step();
  EXPECT_EQ(area_probe->exits, 1);
  Step(2);
  EXPECT_EQ(area_probe->stays, 1);
  rb->simulated = true;
  Step();
  EXPECT_EQ(area_probe->enters, 2);
}

TEST_F(PhysicsTest, CallbackThatDeactivatesTheOtherObjectGetsItsExitAtOnce) {
  GameObject* area = Make("Area", {0, 0});
  Probe* area_probe = ProbeOn(area);
  Box(area, {2, 2}, true);
  GameObject* player = Make("Player", {-3, 0});
  Probe* player_probe = ProbeOn(player);
  Body(player, BodyType2D::Kinematic);
  Circle(player, 0.3f);
  area_probe->on_enter = [](Probe&, Collider2D* other) { other->gameObject()->SetActive(false); };

  Step();
  player->transform().SetPosition({0, 0});
  Step();
  // The area was first (older); its enter deactivated the player, whose own enter is then never sent.
  EXPECT_EQ(Events(), (std::vector<std::string>{"enter Area Player", "exit Area Player"}));
  EXPECT_EQ(player_probe->enters, 0);
  Step(2);
  EXPECT_EQ(Events().size(), 2u);
}

TEST_F(PhysicsTest, NoExitIsSentForAnEnterThatWasNeverSent) {
  // The area hides itself in its own enter; the visitor, whose turn had not come, hears neither.
  GameObject* area = Make("Area", {0, 0});
  Probe* area_probe = ProbeOn(area);
  Box(area, {2, 2}, true);
  area_probe->on_enter = [](Probe& self, Collider2D*) { self.gameObject()->SetActive(false); };
  GameObject* player = Make("Player", {0, 0});
  Probe* player_probe = ProbeOn(player);
  Body(player, BodyType2D::Dynamic);
  Circle(player, 0.3f);
  Step(3);
  EXPECT_EQ(area_probe->enters, 1);
  EXPECT_EQ(player_probe->enters, 0);
  EXPECT_EQ(player_probe->exits, 0);
  area->SetActive(true);
  Step();
  EXPECT_EQ(player_probe->enters, 0) << "the area hides again before the player's turn";
  EXPECT_EQ(area_probe->enters, 2);
}

TEST_F(PhysicsTest, AnExitDueThisStepIsSentWhenTheColliderIsDestroyedBeforeItsTurn) {
  // In one step the player leaves the area and walks into a trap that destroys her at once: the area's
  // exit is still owed and must reach it, naming the player while she still exists.
  GameObject* area = Make("Area", {0, 0});
  Probe* area_probe = ProbeOn(area);
  Box(area, {2, 2}, true);
  GameObject* trap = Make("Trap", {2.5f, 0});
  Probe* trap_probe = ProbeOn(trap);
  Box(trap, {1, 1}, true);
  trap_probe->on_enter = [](Probe&, Collider2D* other) { World::Get().DestroyImmediate(other->gameObject()); };
  GameObject* player = Make("Player", {0, 0});
  Body(player, BodyType2D::Kinematic);
  Circle(player, 0.3f);
  Step();
  player->transform().SetPosition({2.4f, 0});
  Step();
  EXPECT_EQ(Events(), (std::vector<std::string>{"enter Area Player", "enter Trap Player", "exit Trap Player",
                                                "exit Area Player"}));
  EXPECT_EQ(area_probe->exits, 1);
  Step();
  EXPECT_EQ(area_probe->exits, 1);
}

TEST_F(PhysicsTest, CallbackThatDeactivatesTheOtherObjectDuringStay) {
  GameObject* area = Make("Area", {0, 0});
  Probe* area_probe = ProbeOn(area);
  Box(area, {2, 2}, true);
  GameObject* a = Make("A", {0, 0});
  Circle(a, 0.3f);
  GameObject* b = Make("B", {0.5f, 0});
  ProbeOn(b);
  Circle(b, 0.3f);
  Step();
  area_probe->on_stay = [](Probe&, Collider2D* other) {
    // Deactivate both visitors from inside the first stay; the second stay must not be sent.
    World::Get().Find("A")->SetActive(false);
    if (GameObject* g = World::Get().Find("B")) g->SetActive(false);
  };
  Step();
  EXPECT_EQ(area_probe->stays, 1);
  EXPECT_EQ(area_probe->exits, 2);
  EXPECT_EQ(Count("stay B Area"), 0);
  Step();
  EXPECT_EQ(area_probe->stays, 1);
  EXPECT_EQ(area_probe->exits, 2);
}

TEST_F(PhysicsTest, CallbackThatCreatesATriggerInsideACallback) {
  GameObject* area = Make("Area", {0, 0});
  Probe* area_probe = ProbeOn(area);
  Box(area, {2, 2}, true);
  int spawned = 0;
  area_probe->on_enter = [&spawned](Probe&, Collider2D* other) {
    if (other->gameObject()->name() != "Player") return;
    // A pick-up effect spawned where the visitor stands, itself a trigger: it joins at once and
    // reports from the next step on.
    GameObject* fx = GameObject::Create("Effect");
    fx->transform().SetPosition(other->transform().position());
    fx->AddComponent<Probe>();
    auto* c = fx->AddComponent<CircleCollider2D>();
    c->is_trigger = true;
    c->radius = 0.2f;
    ++spawned;
  };
  GameObject* player = Make("Player", {0, 0});
  Body(player, BodyType2D::Dynamic);
  Circle(player, 0.3f);

  Step();
  EXPECT_EQ(spawned, 1);
  EXPECT_EQ(Count("enter Effect Player"), 0) << "a collider made during dispatch waits for the next step";
  Step();
  EXPECT_EQ(Count("enter Effect Player"), 1);
  EXPECT_EQ(Count("enter Effect Area"), 1) << "two triggers report each other too";
  EXPECT_EQ(spawned, 1);
}

TEST_F(PhysicsTest, CallbackThatDestroysItsOwnColliderAndTheOther) {
  GameObject* area = Make("Area", {0, 0});
  Probe* area_probe = ProbeOn(area);
  Box(area, {2, 2}, true);
  GameObject* key = Make("Key", {0, 0});
  ProbeOn(key);
  Circle(key, 0.3f, true);
  // Both sides react to the same enter by tearing things down, as a key that is picked up does.
  area_probe->on_enter = [](Probe& self, Collider2D* other) {
    World::Get().DestroyImmediate(other->gameObject());
    self.gameObject()->SetActive(false);
  };
  Step();
  // The key left while the area was still active, so the area heard its exit; the key's own enter was
  // never sent (it was gone before its turn).
  EXPECT_EQ(Events(), (std::vector<std::string>{"enter Area Key", "exit Area Key"}));
  EXPECT_EQ(area_probe->enters, 1);
  Step(2);
  EXPECT_EQ(Events().size(), 2u);
}

TEST_F(PhysicsTest, CallbacksGoOutInCreationOrder) {
  // Three areas on the same spot, made in this order; the visitor is made last. Whatever Box2D's internal
  // order, the enters come A, B, C, and each pair reports the older collider first.
  for (const char* n : {"A", "B", "C"}) {
    GameObject* g = Make(n, {0, 0});
    ProbeOn(g);
    Box(g, {2, 2}, true);
  }
  GameObject* v = Make("V", {5, 0});
  ProbeOn(v);
  Body(v, BodyType2D::Kinematic);
  Circle(v, 0.3f);
  Step();
  EXPECT_EQ(Events(), (std::vector<std::string>{"enter A B", "enter B A", "enter A C", "enter C A", "enter B C",
                                                "enter C B"}));
  Events().clear();
  v->transform().SetPosition({0, 0});
  Step();
  EXPECT_EQ(Events(), (std::vector<std::string>{"enter A V", "enter V A", "enter B V", "enter V B", "enter C V",
                                                "enter V C", "stay A B", "stay B A", "stay A C", "stay C A",
                                                "stay B C", "stay C B"}));
}

TEST_F(PhysicsTest, ColliderOnAChildReportsToItsObjectAndToTheBodyObject) {
  // The player's feet: a trigger on a child object; the body sits on the player.
  GameObject* player = Make("Player", {-3, 0});
  ProbeOn(player);
  Body(player, BodyType2D::Dynamic);
  Circle(player, 0.3f);
  GameObject* feet = Make("Feet", {-3, -0.5f}, player);
  ProbeOn(feet);
  Box(feet, {0.3f, 0.1f}, true);
  GameObject* flower = Make("Flower", {0, -0.5f});
  ProbeOn(flower);
  Box(flower, {0.2f, 0.2f}, true);

  Step();
  EXPECT_TRUE(Events().empty());
  EXPECT_EQ(feet->GetComponent<Collider2D>()->attachedRigidbody(), player->GetComponent<Rigidbody2D>());
  player->GetComponent<Rigidbody2D>()->SetVelocity({50, 0});  // 1 unit per step: reaches x = 0 in 3 steps
  Step(3);
  EXPECT_EQ(Count("enter Flower Feet"), 1);
  EXPECT_EQ(Count("enter Feet Flower"), 1);
  EXPECT_EQ(Count("enter Player Flower"), 1) << "the body's object hears its child's trigger too";
  // The feet and the player's own collider ride on one body: they never report each other.
  EXPECT_EQ(Count("enter Player Player"), 0);
  EXPECT_EQ(Count("enter Feet Player"), 0);
}

TEST_F(PhysicsTest, CollidersOfOneObjectNeverReportEachOther) {
  GameObject* door = Make("Door", {0, 0});
  ProbeOn(door);
  Box(door, {1, 1});
  Box(door, {2, 2}, true);
  Step(3);
  EXPECT_TRUE(Events().empty());
}

TEST_F(PhysicsTest, SwitchingIsTriggerAtRunTime) {
  GameObject* area = Make("Area", {0, 0});
  Probe* area_probe = ProbeOn(area);
  BoxCollider2D* box = Box(area, {2, 2}, false);
  GameObject* player = Make("Player", {0, 0});
  Body(player, BodyType2D::Kinematic);
  Circle(player, 0.3f);
  Step(2);
  EXPECT_EQ(area_probe->enters, 0) << "two solids, kinematic and static: no report at all";
  box->is_trigger = true;
  Step();
  EXPECT_EQ(area_probe->enters, 1);
  box->is_trigger = false;
  Step();
  EXPECT_EQ(area_probe->exits, 1);
}

TEST_F(PhysicsTest, ScaleScalesTheShape) {
  GameObject* area = Make("Area", {0, 0});
  Probe* area_probe = ProbeOn(area);
  BoxCollider2D* box = Box(area, {1, 1}, true);
  box->offset = {1, 0};
  GameObject* thing = Make("Thing", {2.4f, 0});
  Circle(thing, 0.1f);
  Step();
  EXPECT_EQ(area_probe->enters, 0);
  EXPECT_FALSE(box->OverlapPoint({2.4f, 0}));
  area->transform().SetLocalScale({2, 2});  // box now spans x in [1, 3] around the scaled offset (2, 0)
  Step();
  EXPECT_EQ(area_probe->enters, 1);
  const Bounds2D b = box->bounds();
  EXPECT_NEAR(b.min.x, 1.0f, 1e-4f);
  EXPECT_NEAR(b.max.x, 3.0f, 1e-4f);
  EXPECT_NEAR(b.max.y, 1.0f, 1e-4f);
  EXPECT_TRUE(box->OverlapPoint({2.9f, 0.9f}));
  EXPECT_TRUE(Physics2D::Get().IsTouching(box, thing->GetComponent<Collider2D>()));
}

TEST_F(PhysicsTest, InstantiatedCopiesGetBodiesOfTheirOwn) {
  GameObject* original = Make("Bear", {-3, 0});
  ProbeOn(original);
  Body(original, BodyType2D::Kinematic);
  Circle(original, 0.3f);
  GameObject* area = Make("Zone", {0, 0});
  ProbeOn(area);
  Box(area, {2, 2}, true);
  Step();

  GameObject* copy = World::Get().Instantiate(*original, Vector3{0, 0, 0}, 0);
  auto* rb_copy = copy->GetComponent<Rigidbody2D>();
  ASSERT_NE(rb_copy, nullptr);
  EXPECT_TRUE(rb_copy->isInWorld());
  EXPECT_TRUE(rb_copy->isKinematic());
  EXPECT_NE(rb_copy, original->GetComponent<Rigidbody2D>());
  Step();
  EXPECT_EQ(Count("enter Zone Bear"), 1) << "only the copy stands in the zone";
  EXPECT_NEAR(original->transform().position().x, -3.0f, 1e-6f);
  World::Get().Destroy(original);
  Step(2);
  EXPECT_EQ(Count("exit Zone Bear"), 0) << "destroying the original leaves the copy in the zone";
  EXPECT_EQ(Count("stay Zone Bear"), 2);
}

}  // namespace
}  // namespace engine::physics_test
