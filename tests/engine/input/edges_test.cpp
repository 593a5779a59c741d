// A press is seen by Update for exactly one frame, and by exactly one physics step: the first that runs
// after it, in that frame or, when the frame was too short to run one, in a later frame. The game's trigger
// areas read it in their physics-step calls and its interface shortcuts in Update; both rely on it.
#include <gtest/gtest.h>

#include <vector>

#include "InputTestSupport.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/Reflect.h"

namespace engine {
namespace {

using namespace testing_input;

struct Seen {
  bool held, down, up;
  bool operator==(const Seen&) const = default;
};

class ButtonProbe : public Component {
 public:
  std::vector<Seen> fixed, update;
  void FixedUpdate() override { fixed.push_back(Read()); }
  void Update() override { update.push_back(Read()); }
  static Seen Read() {
    return {Input::GetButton("AButton"), Input::GetButtonDown("AButton"), Input::GetButtonUp("AButton")};
  }
};
PORCELAIN_COMPONENT(ButtonProbe) {}

class EdgesTest : public InputFixture {
 protected:
  ButtonProbe* probe = nullptr;
  void SetUp() override {
    InputFixture::SetUp();
    probe = GameObject::Create("probe")->AddComponent<ButtonProbe>();
  }
  // One frame of 0.04 s: two physics steps, then Update. Returns what Update saw; the first step sees the
  // same, the second the same button state without its edges, which belong to one step only.
  Seen LongFrame() {
    probe->fixed.clear();
    probe->update.clear();
    Frame(0.04);
    EXPECT_EQ(probe->fixed.size(), 2u);
    EXPECT_EQ(probe->update.size(), 1u);
    if (probe->fixed.size() == 2 && probe->update.size() == 1) {
      const Seen u = probe->update[0];
      EXPECT_EQ(probe->fixed[0], u) << "the first step of a frame sees its press and release";
      EXPECT_EQ(probe->fixed[1], (Seen{u.held, false, false})) << "a later step of the frame sees them no more";
    }
    return probe->update.empty() ? Seen{} : probe->update[0];
  }
  // A frame of the given length; what its steps (none, one or more) and its Update saw.
  struct FrameSeen {
    std::vector<Seen> fixed;
    Seen update;
  };
  FrameSeen ShortFrame(double seconds) {
    probe->fixed.clear();
    probe->update.clear();
    Frame(seconds);
    return {probe->fixed, probe->update.empty() ? Seen{} : probe->update[0]};
  }
};

TEST_F(EdgesTest, APressInAFrameWithoutAPhysicsStepIsSeenByTheNextStepOnce) {
  Frame();
  // 144 frames a second: the accumulator owes a step only every third frame or so.
  const double f = 1.0 / 144;
  Press(SDL_SCANCODE_SPACE);
  FrameSeen a = ShortFrame(f);
  EXPECT_TRUE(a.fixed.empty());
  EXPECT_EQ(a.update, (Seen{true, true, false}));
  Release(SDL_SCANCODE_SPACE);
  FrameSeen b = ShortFrame(f);
  EXPECT_TRUE(b.fixed.empty());
  EXPECT_EQ(b.update, (Seen{false, false, true}));
  FrameSeen c = ShortFrame(f);
  ASSERT_EQ(c.fixed.size(), 1u) << "three frames of 1/144 s owe one step";
  EXPECT_EQ(c.fixed[0], (Seen{false, true, true})) << "the step after a tap hears both its edges";
  EXPECT_EQ(c.update, (Seen{false, false, false}));
  for (int i = 0; i < 6; ++i) {
    for (const Seen& s : ShortFrame(f).fixed) EXPECT_EQ(s, (Seen{false, false, false})) << "heard twice";
  }
}

TEST_F(EdgesTest, APressWhileGameTimeStandsStillReachesNoPhysicsStep) {
  Frame();
  Time::SetTimeScale(0);
  Press(SDL_SCANCODE_SPACE);
  Release(SDL_SCANCODE_SPACE);
  FrameSeen still = ShortFrame(0.02);
  EXPECT_TRUE(still.fixed.empty());
  EXPECT_EQ(still.update, (Seen{true, true, false})) << "the interface hears it";
  Time::SetTimeScale(1);
  for (int i = 0; i < 3; ++i) {
    for (const Seen& s : ShortFrame(0.02).fixed) EXPECT_FALSE(s.down) << "a frozen game's press acted later";
  }
}

TEST_F(EdgesTest, DownAndUpLastExactlyOneFrameAndReachEveryPhysicsStep) {
  Frame();
  Press(SDL_SCANCODE_SPACE);
  EXPECT_EQ(LongFrame(), (Seen{true, true, false}));
  EXPECT_EQ(LongFrame(), (Seen{true, false, false}));
  InputSystem::HandleEvent(Key(SDL_SCANCODE_SPACE, true, /*repeat=*/true));  // auto-repeat is not a press
  EXPECT_EQ(LongFrame(), (Seen{true, false, false}));
  Release(SDL_SCANCODE_SPACE);
  EXPECT_EQ(LongFrame(), (Seen{false, false, true}));
  EXPECT_EQ(LongFrame(), (Seen{false, false, false}));
}

TEST_F(EdgesTest, ATapBetweenTwoFramesIsStillOneFrameOfPress) {
  Press(SDL_SCANCODE_RETURN);
  Release(SDL_SCANCODE_RETURN);
  EXPECT_EQ(LongFrame(), (Seen{true, true, false}));
  EXPECT_EQ(LongFrame(), (Seen{false, false, true}));
  EXPECT_EQ(LongFrame(), (Seen{false, false, false}));
}

TEST_F(EdgesTest, TwoKeysOfOneButtonMakeOnePress) {
  Press(SDL_SCANCODE_SPACE);
  EXPECT_EQ(LongFrame(), (Seen{true, true, false}));
  Press(SDL_SCANCODE_RETURN);
  Release(SDL_SCANCODE_SPACE);
  EXPECT_EQ(LongFrame(), (Seen{true, false, false}));
  Release(SDL_SCANCODE_RETURN);
  EXPECT_EQ(LongFrame(), (Seen{false, false, true}));
}

TEST_F(EdgesTest, LosingTheWindowFocusLetsGoOfHeldKeys) {
  Press(SDL_SCANCODE_SPACE);
  Press(SDL_SCANCODE_RIGHT);
  LongFrame();
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  InputSystem::HandleEvent(e);
  EXPECT_EQ(LongFrame(), (Seen{false, false, true}));
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0);
}

// The game pauses on it: the window losing the focus or going to the task bar is seen in exactly one frame;
// getting the focus back is not a loss.
TEST_F(EdgesTest, LosingTheFocusOrMinimisingIsSeenForOneFrame) {
  const struct {
    SDL_WindowEventID event;
    bool lost;
  } cases[] = {{SDL_WINDOWEVENT_FOCUS_LOST, true},
               {SDL_WINDOWEVENT_MINIMIZED, true},
               {SDL_WINDOWEVENT_FOCUS_GAINED, false},
               {SDL_WINDOWEVENT_RESTORED, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.event);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(c.event);
    InputSystem::HandleEvent(e);
    LongFrame();
    EXPECT_EQ(Input::focusLost(), c.lost);
    LongFrame();
    EXPECT_FALSE(Input::focusLost()) << "seen in a second frame";
  }
}

TEST_F(EdgesTest, InjectedButtonsHaveTheSameEdges) {
  Input::SetButtonInjected("AButton", true);
  EXPECT_FALSE(Input::GetButton("AButton")) << "injection takes effect when the next frame is latched";
  EXPECT_EQ(LongFrame(), (Seen{true, true, false}));
  EXPECT_EQ(LongFrame(), (Seen{true, false, false}));
  Input::SetButtonInjected("AButton", false);
  EXPECT_EQ(LongFrame(), (Seen{false, false, true}));

  // Down and up between two frames: one frame of press.
  Input::SetButtonInjected("AButton", true);
  Input::SetButtonInjected("AButton", false);
  EXPECT_EQ(LongFrame(), (Seen{true, true, false}));
  EXPECT_EQ(LongFrame(), (Seen{false, false, true}));

  Input::SetButtonInjected("AButton", true);
  LongFrame();
  Input::ClearOverrides();
  EXPECT_EQ(LongFrame(), (Seen{false, false, true}));
}

TEST_F(EdgesTest, AxisOverridesWinOverTheDevicesUntilCleared) {
  Press(SDL_SCANCODE_RIGHT);
  Input::SetAxisOverride("Horizontal", -0.4f);
  Input::SetAxisOverride("Vertical", 7.0f);
  Frame();
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), -0.4f);
  EXPECT_EQ(Input::GetAxisRaw("Vertical"), 1.0f) << "clamped to the axis range";
  Input::ClearOverrides();
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), -0.4f) << "the frame's value holds until the next frame";
  Frame();
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
  EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.0f);
}

TEST_F(EdgesTest, UnknownNamesReadAsRestAndWarnOncePerName) {
  Press(SDL_SCANCODE_SPACE);
  Frame();
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(Input::GetButton("Fire1"));
    EXPECT_FALSE(Input::GetButtonDown("Fire1"));
    EXPECT_EQ(Input::GetAxisRaw("Mouse X"), 0.0f);
    Input::SetButtonInjected("Fire1", true);
  }
  const std::string& log = Log::Captured();
  auto count = [&](const std::string& needle) {
    size_t n = 0;
    for (size_t at = log.find(needle); at != std::string::npos; at = log.find(needle, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("no button named \"Fire1\""), 1u) << log;
  EXPECT_EQ(count("no axis named \"Mouse X\""), 1u) << log;
}

TEST_F(EdgesTest, AnyKeyDownMarksTheFrameOfAnyPress) {
  Frame();
  EXPECT_FALSE(Input::anyKeyDown());
  Press(SDL_SCANCODE_F5);  // not bound to anything
  Frame();
  EXPECT_TRUE(Input::anyKeyDown());
  Frame();
  EXPECT_FALSE(Input::anyKeyDown()) << "still held, but it went down in the previous frame";
  InputSystem::HandleEvent(Mouse(true, 10, 10));
  Frame();
  EXPECT_TRUE(Input::anyKeyDown());
}

TEST_F(EdgesTest, PointersGiveWindowAndLetterboxedReferencePositions) {
  // A 1280x800 window with the 16:9 view (1280x720) centred: 40 pixels of bar above and below.
  InputSystem::SetWindowLayout(1280, 800, 0, 40, 1280, 720);
  InputSystem::HandleEvent(Mouse(true, 640, 400));
  Frame();
  auto ps = Input::pointers();
  ASSERT_EQ(ps.size(), 1u);
  EXPECT_EQ(ps[0].id, 0);
  EXPECT_TRUE(ps[0].down && ps[0].pressed && !ps[0].released);
  EXPECT_EQ(ps[0].window, (Vector2{640, 400}));
  EXPECT_EQ(ps[0].reference, (Vector2{960, 540}));

  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 0;
  move.motion.y = 40;
  InputSystem::HandleEvent(move);
  Frame();
  ps = Input::pointers();
  ASSERT_EQ(ps.size(), 1u);
  EXPECT_FALSE(ps[0].pressed);
  EXPECT_EQ(ps[0].reference, (Vector2{0, 0}));

  InputSystem::HandleEvent(Mouse(false, 0, 40));
  Frame();
  ps = Input::pointers();
  ASSERT_EQ(ps.size(), 1u);
  EXPECT_TRUE(!ps[0].down && ps[0].released);
  Frame();
  EXPECT_TRUE(Input::pointers().empty());

  // A click between two frames is pressed and released in the same frame.
  InputSystem::HandleEvent(Mouse(true, 5, 45));
  InputSystem::HandleEvent(Mouse(false, 5, 45));
  Frame();
  ps = Input::pointers();
  ASSERT_EQ(ps.size(), 1u);
  EXPECT_TRUE(!ps[0].down && ps[0].pressed && ps[0].released);
}

TEST_F(EdgesTest, TouchesAreSeparatePointersAndTheirMouseCopiesAreIgnored) {
  InputSystem::SetWindowLayout(1920, 1080, 0, 0, 1920, 1080);
  InputSystem::HandleEvent(Finger(SDL_FINGERDOWN, 77, 0.25f, 0.5f));
  InputSystem::HandleEvent(Finger(SDL_FINGERDOWN, 78, 0.75f, 0.5f));
  SDL_Event copy = Mouse(true, 480, 540);
  copy.button.which = SDL_TOUCH_MOUSEID;
  InputSystem::HandleEvent(copy);
  Frame();
  auto ps = Input::pointers();
  ASSERT_EQ(ps.size(), 2u);
  EXPECT_EQ(ps[0].id, 1);
  EXPECT_EQ(ps[1].id, 2);
  EXPECT_EQ(ps[0].reference, (Vector2{480, 540}));
  EXPECT_EQ(ps[1].reference, (Vector2{1440, 540}));

  InputSystem::HandleEvent(Finger(SDL_FINGERMOTION, 78, 0.5f, 0.25f));
  InputSystem::HandleEvent(Finger(SDL_FINGERUP, 77, 0.25f, 0.5f));
  Frame();
  ps = Input::pointers();
  ASSERT_EQ(ps.size(), 2u);
  EXPECT_TRUE(ps[0].released && !ps[0].down);
  EXPECT_EQ(ps[1].reference, (Vector2{960, 270}));
  Frame();
  ps = Input::pointers();
  ASSERT_EQ(ps.size(), 1u);
  EXPECT_EQ(ps[0].id, 2);
  // The freed number is given to the next touch.
  InputSystem::HandleEvent(Finger(SDL_FINGERDOWN, 90, 0.1f, 0.1f));
  Frame();
  ps = Input::pointers();
  ASSERT_EQ(ps.size(), 2u);
  EXPECT_EQ(ps[0].id, 1);
}

}  // namespace
}  // namespace engine
