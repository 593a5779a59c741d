// Game controllers through SDL's game-controller layer, hot-plugged as SDL virtual devices, so the test
// goes through the same events a real pad sends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InputTestSupport.h"

namespace engine {
namespace {

using namespace testing_input;

class ControllerTest : public InputFixture {
 protected:
  void SetUp() override {
    EnsureSdl();
    InputFixture::SetUp();
    Pump();
  }
  void TearDown() override {
    while (!joysticks_.empty()) Unplug(0);
    InputFixture::TearDown();
  }
  // Plugs in a virtual pad with SDL's standard button layout; returns its joystick handle.
  SDL_Joystick* Plug(const char* name) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = name;
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    EXPECT_GE(device, 0) << SDL_GetError();
    SDL_Joystick* j = SDL_JoystickOpen(device);
    EXPECT_NE(j, nullptr) << SDL_GetError();
    joysticks_.push_back(j);
    Pump();
    return j;
  }
  // Device indices shift as pads go; the instance id finds the pad's current index.
  void Unplug(size_t which) {
    const SDL_JoystickID id = SDL_JoystickInstanceID(joysticks_[which]);
    SDL_JoystickClose(joysticks_[which]);
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    joysticks_.erase(joysticks_.begin() + static_cast<long>(which));
    Pump();
  }
  // Moves SDL's events (device changes, buttons, axes) into the input system, as the app's loop does.
  static void Pump() {
    SDL_JoystickUpdate();
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PollEvent(&e)) InputSystem::HandleEvent(e);
  }
  static void Button(SDL_Joystick* j, SDL_GameControllerButton b, bool down) {
    SDL_JoystickSetVirtualButton(j, b, down ? 1 : 0);
    Pump();
  }
  static void Axis(SDL_Joystick* j, SDL_GameControllerAxis a, Sint16 v) {
    SDL_JoystickSetVirtualAxis(j, a, v);
    Pump();
  }
  std::vector<SDL_Joystick*> joysticks_;
};

TEST_F(ControllerTest, HotPlugKeepsTheNamesInSdlOrder) {
  Frame();
  EXPECT_TRUE(Input::GetJoystickNames().empty());
  Plug("Porcelain Pad One");
  Plug("Porcelain Pad Two");
  Frame();
  EXPECT_EQ(Input::GetJoystickNames(), (std::vector<std::string>{"Porcelain Pad One", "Porcelain Pad Two"}));
  Unplug(0);
  Frame();
  EXPECT_EQ(Input::GetJoystickNames(), (std::vector<std::string>{"Porcelain Pad Two"}));
  Unplug(0);
  Frame();
  EXPECT_TRUE(Input::GetJoystickNames().empty());
}

TEST_F(ControllerTest, PadButtonsDriveTheGameButtons) {
  SDL_Joystick* pad = Plug("Porcelain Pad");
  struct Case {
    SDL_GameControllerButton button;
    const char* name;
  };
  const Case cases[] = {{SDL_CONTROLLER_BUTTON_A, "AButton"},
                        {SDL_CONTROLLER_BUTTON_X, "XButton"},
                        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "R1"},
                        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "L1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Button(pad, c.button, true);
    Frame();
    EXPECT_TRUE(Input::GetButtonDown(c.name));
    EXPECT_TRUE(Input::anyKeyDown());
    Frame();
    EXPECT_TRUE(Input::GetButton(c.name));
    EXPECT_FALSE(Input::GetButtonDown(c.name));
    Button(pad, c.button, false);
    Frame();
    EXPECT_TRUE(Input::GetButtonUp(c.name));
  }
  Button(pad, SDL_CONTROLLER_BUTTON_B, true);  // not bound
  Frame();
  for (const Case& c : cases) EXPECT_FALSE(Input::GetButton(c.name)) << c.name;
}

TEST_F(ControllerTest, StickGivesItsValuePastTheDeadZoneAndTheDpadGivesWholeSteps) {
  SDL_Joystick* pad = Plug("Porcelain Pad");
  struct Case {
    Sint16 x, y;
    float horizontal, vertical;
  };
  const Case cases[] = {
      {0, 0, 0, 0},
      {2000, -2000, 0, 0},                         // resting slightly off centre: below the dead zone
      {16384, 0, 16384 / 32767.0f, 0},             // half right
      {0, -32768, 0, 1},                           // fully up: SDL's y grows downwards
      {-32768, 32767, -1, -1},
      {-9830, 9830, -9830 / 32767.0f, -9830 / 32767.0f},  // 0.3 passes unchanged (not rescaled)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    Axis(pad, SDL_CONTROLLER_AXIS_LEFTX, c.x);
    Axis(pad, SDL_CONTROLLER_AXIS_LEFTY, c.y);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), c.horizontal);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), c.vertical);
  }
  Axis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);
  Axis(pad, SDL_CONTROLLER_AXIS_LEFTY, 0);
  Button(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  Button(pad, SDL_CONTROLLER_BUTTON_DPAD_UP, true);
  Frame();
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1);
  EXPECT_EQ(Input::GetAxisRaw("Vertical"), 1);
  // Keyboard and pad together: the input pushed furthest wins.
  Button(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
  Axis(pad, SDL_CONTROLLER_AXIS_LEFTX, -16384);
  Press(SDL_SCANCODE_RIGHT);
  Frame();
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1);
}

TEST_F(ControllerTest, UnpluggingAHeldPadReleasesItsButtons) {
  SDL_Joystick* pad = Plug("Porcelain Pad");
  Button(pad, SDL_CONTROLLER_BUTTON_A, true);
  Axis(pad, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  Frame();
  ASSERT_TRUE(Input::GetButton("AButton"));
  Unplug(0);
  Frame();
  EXPECT_TRUE(Input::GetButtonUp("AButton"));
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0);
}

// The options show the controls of what she plays with: the last key, pad button, pushed stick or pointer
// press says which, and the first key or button of a frame is there to be bound. A stick resting slightly off
// centre, injection and releases change nothing.
TEST_F(ControllerTest, TheDeviceInUseFollowsTheLastPress) {
  SDL_Joystick* pad = Plug("Porcelain Pad");
  Frame();
  EXPECT_EQ(Input::deviceInUse(), InputDevice::keyboard) << "before anything is pressed";
  Button(pad, SDL_CONTROLLER_BUTTON_B, true);  // bound to nothing, still the controller
  Frame();
  EXPECT_EQ(Input::deviceInUse(), InputDevice::controller);
  EXPECT_EQ(Input::pressedControllerButton(), SDL_CONTROLLER_BUTTON_B);
  EXPECT_EQ(Input::pressedKey(), -1);
  Frame();
  EXPECT_EQ(Input::pressedControllerButton(), -1) << "a held button is pressed once";
  Button(pad, SDL_CONTROLLER_BUTTON_B, false);
  Press(SDL_SCANCODE_K);
  Frame();
  EXPECT_EQ(Input::deviceInUse(), InputDevice::keyboard);
  EXPECT_EQ(Input::pressedKey(), SDL_SCANCODE_K);
  Release(SDL_SCANCODE_K);
  Axis(pad, SDL_CONTROLLER_AXIS_LEFTX, 3000);  // drift
  Input::SetButtonInjected("AButton", true);
  Frame();
  EXPECT_EQ(Input::deviceInUse(), InputDevice::keyboard);
  Input::ClearOverrides();
  Axis(pad, SDL_CONTROLLER_AXIS_LEFTX, -30000);
  Frame();
  EXPECT_EQ(Input::deviceInUse(), InputDevice::controller) << "a stick pushed to walk";
  InputSystem::HandleEvent(Mouse(true, 10, 10));
  Frame();
  EXPECT_EQ(Input::deviceInUse(), InputDevice::pointer);
  InputSystem::HandleEvent(Mouse(false, 10, 10));
}

}  // namespace
}  // namespace engine
