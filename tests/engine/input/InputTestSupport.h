#pragma once
// Helpers shared by the input tests: SDL without a display, synthesised events, a clean input state.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"

namespace engine::testing_input {

inline SDL_Event Key(SDL_Scancode sc, bool down, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = sc;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

inline void Press(SDL_Scancode sc) { InputSystem::HandleEvent(Key(sc, true)); }
inline void Release(SDL_Scancode sc) { InputSystem::HandleEvent(Key(sc, false)); }

inline SDL_Event Mouse(bool down, int x, int y) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.which = 0;
  e.button.x = x;
  e.button.y = y;
  return e;
}

inline SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// Starts SDL's event and controller subsystems once for the whole program, without a display.
inline void EnsureSdl() {
  static const bool ok = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return SDL_Init(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) == 0;
  }();
  ASSERT_TRUE(ok) << SDL_GetError();
}

// The world with input latched at the start of every frame, and the game's own bindings.
class InputFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetQuiet(true);
    Log::SetCapture(200);
    Log::ClearCaptured();
    World::Reset();
    Paths::SetDataDir(std::string(PORCELAIN_SOURCE_DIR) + "/data");
    ASSERT_TRUE(InputSystem::LoadDefaultBindings());
    InputSystem::Reset();
    InputSystem::Install();
  }
  void TearDown() override {
    InputSystem::Reset();
    InputSystem::Uninstall();
    World::Reset();
    Log::SetCapture(0);
  }
  static void Frame(double seconds = 0.02) { World::Get().Frame(seconds); }
};

}  // namespace engine::testing_input
