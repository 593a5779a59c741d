// The on-screen joystick from touch drags: values in -1..1, clamped to the ring, snapping, dead zone,
// release to zero, and fresh values for the physics steps of the same frame.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/Joystick.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine::ui_test {
namespace {

// Reads the joystick every physics step, as the player does.
class StickReader : public Component {
 public:
  Ref<Joystick> stick;
  std::vector<Vector2> seen;
  void FixedUpdate() override {
    if (Joystick* j = stick.get()) seen.push_back(j->Direction());
  }
};

class JoystickTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas = MakeCanvas();
    // A 260 x 260 ring with its centre at (230, 830): radius 130.
    GameObject* base = MakeBox(canvas, "Joystick", 100, 700, 260, 260);
    base->AddComponent<Image>();
    stick = base->AddComponent<Joystick>();
    GameObject* knob = GameObject::Create("Handle", base);
    auto* krl = knob->AddComponent<RectLayout>();
    krl->size_delta = {110, 110};
    knob->AddComponent<Image>();
    stick->handle = krl;
    handle = krl;
    Step();
  }
  // Touches at an offset from the ring's centre (screen pixels, y down).
  void TouchAt(float dx, float dy, SDL_FingerID finger = 7) { Finger(SDL_FINGERDOWN, finger, 230 + dx, 830 + dy); }
  void MoveTo(float dx, float dy, SDL_FingerID finger = 7) { Finger(SDL_FINGERMOTION, finger, 230 + dx, 830 + dy); }
  void Lift(SDL_FingerID finger = 7) { Finger(SDL_FINGERUP, finger, 230, 830); }

  GameObject* canvas = nullptr;
  Joystick* stick = nullptr;
  RectLayout* handle = nullptr;
};

struct DragCase {
  const char* what;
  JoystickSnap snap;
  float dead_zone;
  float dx, dy;  // screen offset from the centre
  float h, v;    // expected values
};

TEST_F(JoystickTest, DragsGiveValuesInsideTheUnitCircleWithSnappingAndDeadZone) {
  const float d = std::sqrt(0.5f);
  const DragCase cases[] = {
      {"half way right", JoystickSnap::None, 0, 65, 0, 0.5f, 0},
      {"half way up (screen y grows down)", JoystickSnap::None, 0, 0, -65, 0, 0.5f},
      {"beyond the ring: clamped", JoystickSnap::None, 0, 400, 0, 1, 0},
      {"beyond the ring diagonally: clamped to length 1", JoystickSnap::None, 0, -300, 300, -d, -d},
      {"a shallow push stays analogue without snapping", JoystickSnap::None, 0, 64, -26, 64 / 130.0f, 26 / 130.0f},
      {"four-way: mostly right is right", JoystickSnap::FourWay, 0, 100, -40, 1, 0},
      {"four-way: mostly up is up", JoystickSnap::FourWay, 0, 30, -100, 0, 1},
      {"eight-way: near the diagonal is the diagonal", JoystickSnap::EightWay, 0, 100, -90, 1, 1},
      {"eight-way: near the axis is the axis", JoystickSnap::EightWay, 0, 100, -20, 1, 0},
      {"eight-way: down-left", JoystickSnap::EightWay, 0, -40, 45, -1, -1},
      {"eight-way: a short push still snaps to full", JoystickSnap::EightWay, 0, 0, 20, 0, -1},
      {"inside the dead zone", JoystickSnap::None, 0.2f, 13, 0, 0, 0},
      {"past the dead zone", JoystickSnap::None, 0.2f, 39, 0, 0.3f, 0},
  };
  for (const DragCase& c : cases) {
    SCOPED_TRACE(c.what);
    stick->snap = c.snap;
    stick->dead_zone = c.dead_zone;
    TouchAt(0, 0);
    Step();
    MoveTo(c.dx, c.dy);
    Step();
    EXPECT_TRUE(stick->isHeld());
    EXPECT_NEAR(stick->Horizontal(), c.h, 1e-3f);
    EXPECT_NEAR(stick->Vertical(), c.v, 1e-3f);
    Lift();
    Step();
    EXPECT_FALSE(stick->isHeld());
    EXPECT_EQ(stick->Direction(), Vector2(0, 0));
  }
}

TEST_F(JoystickTest, TheHandleFollowsTheDragWithinTheRingAndReturnsOnRelease) {
  stick->handle_range = 1;
  TouchAt(30, 0);
  Step();
  EXPECT_NEAR(handle->anchored_position.x, 30, 1e-3f);
  EXPECT_NEAR(handle->anchored_position.y, 0, 1e-3f);
  MoveTo(0, -500);  // far above: the handle stops at the ring
  Step();
  EXPECT_NEAR(handle->anchored_position.x, 0, 1e-3f);
  EXPECT_NEAR(handle->anchored_position.y, -130, 1e-3f);
  EXPECT_NEAR(stick->Vertical(), 1, 1e-4f);
  // Dragging outside the ring keeps control (the press started inside it).
  MoveTo(-600, 0);
  Step();
  EXPECT_NEAR(stick->Horizontal(), -1, 1e-4f);
  Lift();
  Step();
  EXPECT_EQ(handle->anchored_position, Vector2(0, 0));
}

TEST_F(JoystickTest, APressOutsideTheRingDoesNothingAndDisablingLetsGo) {
  Finger(SDL_FINGERDOWN, 3, 900, 300);
  Step();
  Finger(SDL_FINGERMOTION, 3, 230, 830);  // sliding onto the ring later does not take it
  Step();
  EXPECT_FALSE(stick->isHeld());
  EXPECT_EQ(stick->Direction(), Vector2(0, 0));
  Finger(SDL_FINGERUP, 3, 230, 830);
  Step();

  TouchAt(100, 0);
  Step();
  EXPECT_GT(stick->Horizontal(), 0.5f);
  stick->gameObject()->SetActive(false);
  EXPECT_EQ(stick->Direction(), Vector2(0, 0));
  stick->gameObject()->SetActive(true);
  Step();
  EXPECT_FALSE(stick->isHeld());  // the finger still down does not grab it again
  Lift();
  Step();
}

TEST_F(JoystickTest, PhysicsStepsOfTheFrameSeeTheDragAndAButtonWorksUnderAnotherFinger) {
  auto* reader = GameObject::Create("Player")->AddComponent<StickReader>();
  reader->stick = stick;
  Button* action = MakeButton(canvas, "Action", 1600, 800, 170, 170);
  int presses = 0;
  action->on_click.AddListener([&] { ++presses; });
  Step();
  reader->seen.clear();

  TouchAt(0, -120);
  Step();
  reader->seen.clear();
  MoveTo(0, -300);  // full up
  World::Get().Frame(0.06);  // three physics steps in one frame
  ASSERT_EQ(reader->seen.size(), 3u);
  for (const Vector2& v : reader->seen) EXPECT_NEAR(v.y, 1, 1e-4f);

  Finger(SDL_FINGERDOWN, 8, 1680, 880);
  Step();
  Finger(SDL_FINGERUP, 8, 1680, 880);
  Step();
  EXPECT_EQ(presses, 1);
  EXPECT_TRUE(stick->isHeld());
  EXPECT_NEAR(stick->Vertical(), 1, 1e-4f);

  reader->seen.clear();
  Lift();
  Step();
  ASSERT_EQ(reader->seen.size(), 1u);
  EXPECT_EQ(reader->seen[0], Vector2(0, 0));  // released before the physics step of the release frame
}

}  // namespace
}  // namespace engine::ui_test
