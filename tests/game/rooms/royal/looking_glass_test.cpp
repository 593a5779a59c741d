// The Looking-Glass Chamber (the real room, build index 12) reverses her feet whatever she walks with: the
// arrow keys, a game controller's stick (an SDL virtual pad) and the phones' on-screen joystick, each through
// the same events the real devices send.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/app/Harness.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/RectLayout.h"
#include "game/player/Player.h"
#include "game/ui/UI_Level.h"
#include "engine/ui/Joystick.h"
#include "tests/game/rooms/RoomTest.h"

namespace game {
namespace {

using engine::Vector2;

constexpr int kLookingGlass = 12;

enum class Feet { keyboard, controller, touch };

// SDL's event and controller layers without a display, started once for the whole program.
bool SdlWithoutDisplay() {
  // A static local runs its lambda on the first call only. Later calls return the stored result,
  // so a failed start is reported again and not retried.
  static const bool ok = [] {
    // Both variables must be set before SDL_Init, because SDL looks up its drivers when a
    // subsystem starts. The last argument, 1, replaces a value already in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return SDL_Init(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) == 0;
  }();
  return ok;
}

// SDL_JoystickUpdate reads the virtual pad's state and queues its changes as events; the loop then
// empties the queue into the input system. Without this call a changed axis never reaches the
// game.
void Pump() {
  SDL_JoystickUpdate();
  SDL_PumpEvents();
  SDL_Event e;
  while (SDL_PollEvent(&e)) engine::InputSystem::HandleEvent(e);
}

class LookingGlassChamber : public RoomTest, public testing::WithParamInterface<Feet> {
 protected:
  void TearDown() override {
    if (pad_) {
      // The instance id is read before the close, since pad_ may not be used afterwards.
      const SDL_JoystickID id = SDL_JoystickInstanceID(pad_);
      SDL_JoystickClose(pad_);
      // Detaching takes a device index, which can shift as devices come and go, so the index is
      // looked up again from the id.
      for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
      // Delivers the removal events now, so none wait in the queue for the next test.
      Pump();
    }
    RoomTest::TearDown();
  }

  /// She comes up the stair from the garden, on the platform the input needs.
  void Enter(Feet feet) {
    gm->plataforma = feet == Feet::touch ? platform::android : platform::windows;
    gm->instance_pos = InstanceDirPlayerPos::down;
    if (feet == Feet::controller) {
      ASSERT_TRUE(SdlWithoutDisplay()) << SDL_GetError();
      SDL_VirtualJoystickDesc desc{};
      desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
      desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
      // With the full controller ranges, the pad's axis numbers match the SDL_CONTROLLER_AXIS
      // values that Hold passes as raw axis indexes.
      desc.naxes = SDL_CONTROLLER_AXIS_MAX;
      desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
      desc.name = "Porcelain Pad";
      const int device = SDL_JoystickAttachVirtualEx(&desc);
      ASSERT_GE(device, 0) << SDL_GetError();
      pad_ = SDL_JoystickOpen(device);
      ASSERT_NE(pad_, nullptr) << SDL_GetError();
      // The input system hears of the new pad before the room loads.
      Pump();
    }
    ASSERT_TRUE(engine::Harness::LoadBuildIndex(kLookingGlass));
    StepFrames(2);
    girl_ = gm->current_player.get();
    ASSERT_NE(girl_, nullptr);
  }

  /// Holds the input at (h, v), h and v each -1, 0 or 1, as the device under test gives it.
  void Hold(Feet feet, int h, int v) {
    switch (feet) {
      case Feet::keyboard:
        // All four keys are sent on every call, so a key no longer wanted is released: going from
        // (1, 0) to (0, -1) sends right up and down pressed.
        Key(SDL_SCANCODE_RIGHT, h > 0);
        Key(SDL_SCANCODE_LEFT, h < 0);
        Key(SDL_SCANCODE_UP, v > 0);
        Key(SDL_SCANCODE_DOWN, v < 0);
        break;
      case Feet::controller:
        // A full push is 32767 or -32767, both within Sint16.
        SDL_JoystickSetVirtualAxis(pad_, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(h * 32767));
        SDL_JoystickSetVirtualAxis(pad_, SDL_CONTROLLER_AXIS_LEFTY, static_cast<Sint16>(-v * 32767));  // SDL's y is down
        Pump();
        break;
      case Feet::touch: {
        const engine::Rect r = UI_Level::Current()->jstick->GetComponent<engine::RectLayout>()->ScreenRect();
        const float cx = r.x + r.w / 2, cy = r.y + r.h / 2;
        // The old touch is lifted first, so each direction starts as a new press at the joystick's
        // centre; (0, 0) only lifts.
        if (finger_down_) Finger(SDL_FINGERUP, cx, cy);
        finger_down_ = h != 0 || v != 0;
        if (finger_down_) {
          Finger(SDL_FINGERDOWN, cx, cy);
          // The press gets a frame of its own before the drag.
          StepFrames(1);
          // For (0, -1) the finger ends at (cx, cy + 110), straight below the centre.
          Finger(SDL_FINGERMOTION, cx + 110.0f * static_cast<float>(h), cy - 110.0f * static_cast<float>(v));  // screen y is down
        }
        break;
      }
    }
  }
  static void Key(SDL_Scancode sc, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = sc;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    engine::InputSystem::HandleEvent(e);
  }
  static void Finger(Uint32 type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    // The same id in every event makes down, motion and up belong to one finger.
    e.tfinger.fingerId = 7;
    // SDL gives touch positions as fractions of the window, so pixel (960, 540) is sent as (0.5,
    // 0.5).
    e.tfinger.x = x / 1920.0f;
    e.tfinger.y = y / 1080.0f;
    engine::InputSystem::HandleEvent(e);
  }
  Vector2 Where() const { return girl_->transform().position().xy(); }

  SDL_Joystick* pad_ = nullptr;
  Player* girl_ = nullptr;
  bool finger_down_ = false;
};

TEST_P(LookingGlassChamber, PushingRightWalksHerLeftAndPushingDownWalksHerNorth) {
  const Feet feet = GetParam();
  Enter(feet);
  // An ASSERT inside Enter returns from Enter alone, so the test must stop here itself before it
  // uses girl_.
  if (HasFatalFailure()) return;
  EXPECT_TRUE(girl_->inverse_controls);

  Vector2 from = Where();
  Hold(feet, 1, 0);
  StepSeconds(0.3);
  EXPECT_LT(Where().x, from.x - 0.4f) << "pushed right, she should walk left";
  EXPECT_NEAR(Where().y, from.y, 0.05f);
  EXPECT_EQ(gm->dir_player, DirPlayerLook::left) << "she faces the way she walks";

  Hold(feet, 0, -1);
  // Read after Hold, because the touch case steps a frame inside it, and that movement must not
  // count.
  from = Where();
  StepSeconds(0.3);
  EXPECT_GT(Where().y, from.y + 0.4f) << "pushed down, she should walk north";
  EXPECT_NEAR(Where().x, from.x, 0.05f);
  EXPECT_EQ(gm->dir_player, DirPlayerLook::up);

  Hold(feet, 0, 0);
  // A short settling time comes first, since the check below wants exactly equal positions.
  StepSeconds(0.1);
  from = Where();
  StepSeconds(0.2);
  EXPECT_EQ(Where(), from) << "let go, she stands";
}

INSTANTIATE_TEST_SUITE_P(EveryInput, LookingGlassChamber, testing::Values(Feet::keyboard, Feet::controller, Feet::touch),
                         [](const testing::TestParamInfo<Feet>& i) {
                           switch (i.param) {
                             case Feet::keyboard: return std::string("Keyboard");
                             case Feet::controller: return std::string("Controller");
                             case Feet::touch: return std::string("TouchJoystick");
                           }
                           return std::string();
                         });

}  // namespace
}  // namespace game
