// Teo's ghost game played to its win on each way a player holds the game: the arrow keys and Space, a
// game controller's left stick and A (an SDL virtual pad, so through SDL's own controller layer), and on the
// phone build a finger on the on-screen joystick and taps on the action button and the panel's Yes. The
// player is the same person each time (GhostGameBot: a quarter of a second to react, a change of mind every
// tenth of a second, Alma's own walking pace); the keys give only eight directions, the stick is swung by a
// thumb that takes a moment to cross, the finger slides rather than jumps. Each run must be won with fewer
// than five errors, and every grey ghost that reached a stump must have been on screen for at least a second
// before it did, time enough to see it coming.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/RectLayout.h"
#include "game/core/GameManager.h"
#include "game/player/Player.h"
#include "game/rooms/graveyard/Area10_1Event.h"
#include "game/rooms/graveyard/Area10_1Puzzle.h"
#include "game/rooms/graveyard/UI_Graveyard.h"
#include "game/ui/UI_Level.h"
#include "tests/game/GameTestBase.h"
#include "tests/game/playthrough/GhostGameBot.h"

namespace game {
namespace {

using engine::Harness;
using engine::Vector2;
using playthrough::GhostGameBot;

constexpr int kGarden = 13;
constexpr float kRefW = 1920, kRefH = 1080;

enum class Device { keys, pad, touch };

const char* NameOf(Device d) {
  switch (d) {
    case Device::keys: return "keyboard";
    case Device::pad: return "controller";
    case Device::touch: return "touch joystick";
  }
  return "?";
}

// SDL's event and controller subsystems without a display, once for the whole program.
bool EnsureSdl() {
  static const bool ok = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return SDL_Init(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) == 0;
  }();
  return ok;
}

// Moves SDL's queued events (pad plugged in, buttons, axes) into the input system, as the app's loop does.
void Pump() {
  SDL_JoystickUpdate();
  SDL_PumpEvents();
  SDL_Event e;
  while (SDL_PollEvent(&e)) engine::InputSystem::HandleEvent(e);
}

SDL_Event Key(SDL_Scancode sc, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = sc;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  return e;
}

SDL_Event Finger(Uint32 type, SDL_FingerID id, Vector2 ref) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = ref.x / kRefW;
  e.tfinger.y = ref.y / kRefH;
  return e;
}

class GhostGameOnEachDevice : public GameTestBase, public ::testing::WithParamInterface<Device> {
 protected:
  GhostGameOnEachDevice() { harness_options.frame_seconds = engine::FrameLengths::k60; }

  void TearDown() override {
    if (pad_) {
      const SDL_JoystickID id = SDL_JoystickInstanceID(pad_);
      SDL_JoystickClose(pad_);
      for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
      pad_ = nullptr;
      Pump();
    }
    GameTestBase::TearDown();
  }

  /// The garden, entered from the hall (its narration heard before), for the device's platform.
  void Enter() {
    device_ = GetParam();
    ASSERT_TRUE(EnsureSdl()) << SDL_GetError();
    GameManager::SetPlatformOverride(device_ == Device::touch ? platform::android : platform::windows);
    BootStartScene();
    if (HasFatalFailure()) return;
    GameManager& gm = GM();
    gm.StopAllRoutines();
    gm.SetFlag(ProgressFlag::narration_garden, true);
    gm.instance_pos = InstanceDirPlayerPos::down;
    ASSERT_TRUE(Harness::LoadBuildIndex(kGarden));
    if (device_ == Device::pad) Plug();
    Frame();
    Frame();
    ASSERT_NE(gm.current_player.get(), nullptr);
    if (device_ == Device::touch) {
      const engine::GameObject* stick = engine::World::Get().Find("Joystick");
      ASSERT_TRUE(stick && stick->activeInHierarchy()) << "no touch joystick on the phone build";
      stick_centre_ = Centre(*stick);
      finger_ = stick_centre_;
      engine::InputSystem::HandleEvent(Finger(SDL_FINGERDOWN, kStickFinger, finger_));
    }
  }

  void Plug() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Ghost game pad";
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(device, 0) << SDL_GetError();
    pad_ = SDL_JoystickOpen(device);
    ASSERT_NE(pad_, nullptr) << SDL_GetError();
    Pump();
  }

  static Vector2 Centre(const engine::GameObject& go) {
    const engine::Rect r = go.GetComponent<engine::RectLayout>()->ScreenRect();
    return {r.x + r.w / 2, r.y + r.h / 2};
  }

  /// One frame, the device's input for it handed to the game first.
  void Frame() {
    if (device_ == Device::pad) Pump();
    Harness::StepFrames(1);
  }

  /// Holds the stick (keys, pad or finger) towards v, as far as a hand moves in one frame.
  void Stick(Vector2 v) {
    switch (device_) {
      case Device::keys: {
        // Eight directions: a key is held when the wish leans its way by more than a third.
        std::set<SDL_Scancode> want;
        if (v.x > 0.38f) want.insert(SDL_SCANCODE_RIGHT);
        if (v.x < -0.38f) want.insert(SDL_SCANCODE_LEFT);
        if (v.y > 0.38f) want.insert(SDL_SCANCODE_UP);
        if (v.y < -0.38f) want.insert(SDL_SCANCODE_DOWN);
        for (SDL_Scancode k : keys_)
          if (!want.count(k)) engine::InputSystem::HandleEvent(Key(k, false));
        for (SDL_Scancode k : want)
          if (!keys_.count(k)) engine::InputSystem::HandleEvent(Key(k, true));
        keys_ = want;
        break;
      }
      case Device::pad: {
        // A thumb takes about an eighth of a second to swing the stick across.
        const auto toward = [](float from, float to) { return from + std::clamp(to - from, -0.14f, 0.14f); };
        thumb_ = {toward(thumb_.x, v.x), toward(thumb_.y, v.y)};
        SDL_JoystickSetVirtualAxis(pad_, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(thumb_.x * 32767));
        SDL_JoystickSetVirtualAxis(pad_, SDL_CONTROLLER_AXIS_LEFTY, static_cast<Sint16>(-thumb_.y * 32767));
        break;
      }
      case Device::touch: {
        // The phone's stick reads nothing under half a push on each axis, so a thumb pushes well past it, in
        // one of eight directions, and slides over the glass, 30 pixels a frame at most (1800 a second).
        Vector2 dir{v.x > 0.38f ? 1.0f : v.x < -0.38f ? -1.0f : 0.0f, v.y > 0.38f ? 1.0f : v.y < -0.38f ? -1.0f : 0.0f};
        if (dir.x != 0 && dir.y != 0) dir = dir * 0.7071f;
        const Vector2 target = stick_centre_ + Vector2{dir.x, -dir.y} * 115.0f;
        const Vector2 d = target - finger_;
        const float len = std::sqrt(d.x * d.x + d.y * d.y);
        finger_ = len > 30 ? finger_ + d * (30 / len) : target;
        engine::InputSystem::HandleEvent(Finger(SDL_FINGERMOTION, kStickFinger, finger_));
        break;
      }
    }
  }

  /// The action: Space, the pad's A, or a tap on the on-screen action button (or on `at` when given).
  void Act(const engine::GameObject* at = nullptr) {
    switch (device_) {
      case Device::keys:
        engine::InputSystem::HandleEvent(Key(SDL_SCANCODE_SPACE, true));
        Frame();
        engine::InputSystem::HandleEvent(Key(SDL_SCANCODE_SPACE, false));
        break;
      case Device::pad:
        SDL_JoystickSetVirtualButton(pad_, SDL_CONTROLLER_BUTTON_A, 1);
        Frame();
        SDL_JoystickSetVirtualButton(pad_, SDL_CONTROLLER_BUTTON_A, 0);
        break;
      case Device::touch: {
        const Vector2 p = at ? Centre(*at) : Centre(*engine::World::Get().Find("ActionButton"));
        engine::InputSystem::HandleEvent(Finger(SDL_FINGERDOWN, kTapFinger, p));
        Frame();
        engine::InputSystem::HandleEvent(Finger(SDL_FINGERUP, kTapFinger, p));
        break;
      }
    }
    for (int i = 0; i < 3; ++i) Frame();
  }

  bool RunUntil(const std::function<bool()>& cond, double seconds) {
    for (double t = 0; t < seconds; t += engine::FrameLengths::k60) {
      if (cond()) return true;
      Frame();
    }
    return cond();
  }

  static constexpr SDL_FingerID kStickFinger = 3, kTapFinger = 4;
  Device device_ = Device::keys;
  SDL_Joystick* pad_ = nullptr;
  std::set<SDL_Scancode> keys_;
  Vector2 thumb_{};
  Vector2 stick_centre_{}, finger_{};
};

TEST_P(GhostGameOnEachDevice, APersonWinsTeosGameWithTimeToSeeEveryGreyGhost) {
  Enter();
  if (HasFatalFailure()) return;
  GameManager& gm = GM();
  Player* girl = gm.current_player.get();
  auto* teo = engine::World::Get().Find("Teo")->GetComponent<Area10_1Event>();
  auto* puzzle = engine::World::Get().Find("Puzzle")->GetComponent<Area10_1Puzzle>();
  UI_Level* ui = UI_Level::Current();
  GhostGameBot bot;

  // Up the safe way to Teo, with the device's stick.
  const Vector2 talk{0, 0.55f - 0.42f};
  ASSERT_TRUE(RunUntil([&] {
    const Vector2 at = girl->transform().position().xy();
    Stick(bot.Towards(talk));
    return std::abs(at.x - talk.x) < 0.12f && std::abs(at.y - 0.42f - talk.y) < 0.12f;
  }, 8.0)) << "she never reached Teo";
  Stick({});
  for (int i = 0; i < 10; ++i) Frame();
  ASSERT_TRUE(teo->activable);

  // His three pages and the answer panel, then yes.
  for (size_t page = 0; page < teo->phrase.size(); ++page) {
    Act();
    ASSERT_TRUE(RunUntil([&] { return !ui->is_writing; }, 4.0));
  }
  Act();
  auto* panel = engine::World::Get().Find("GardenUI")->GetComponent<UI_Graveyard>();
  ASSERT_TRUE(panel->options->activeSelf()) << "no panel after his pages";
  RunUntil([] { return false; }, 0.7);
  Act(device_ == Device::touch ? panel->btn.get() : nullptr);
  ASSERT_EQ(teo->roxy_state, RoxyState::while_minigame) << "the answer did not start his game";

  // His game, to its end.
  const bool over = RunUntil([&] {
    bot.See();
    Stick(bot.Want());
    return teo->roxy_state == RoxyState::after_minigame || !girl->gameObject()->activeSelf();
  }, 300.0);
  Stick({});
  ASSERT_TRUE(over) << "the game never ended";
  EXPECT_TRUE(girl->gameObject()->activeSelf()) << "she died: " << puzzle->error_num << " errors";
  EXPECT_EQ(puzzle->apple_count, 0);
  EXPECT_LT(puzzle->error_num, 5);
  const auto& seen = bot.GreySightings();
  const double shortest = seen.empty() ? 99 : *std::min_element(seen.begin(), seen.end());
  EXPECT_GE(shortest, 1.0) << "a grey ghost reached its stump after less than a second in sight";
  RecordProperty("device", NameOf(device_));
  RecordProperty("errors", puzzle->error_num);
  RecordProperty("grey_put_out", bot.GreyTouched());
  RecordProperty("white_put_out", bot.WhiteTouched());
  RecordProperty("grey_apples", static_cast<int>(seen.size()));
  RecordProperty("shortest_grey_sighting_ms", static_cast<int>(shortest * 1000));
  RecordProperty("game_seconds", static_cast<int>(engine::Time::time()));
}

INSTANTIATE_TEST_SUITE_P(Garden, GhostGameOnEachDevice, ::testing::Values(Device::keys, Device::pad, Device::touch),
                         [](const ::testing::TestParamInfo<Device>& i) {
                           return std::string(i.param == Device::keys ? "Keyboard"
                                              : i.param == Device::pad ? "Controller"
                                                                       : "TouchJoystick");
                         });

}  // namespace
}  // namespace game
