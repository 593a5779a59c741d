#pragma once
// Small builders for interface tests: a canvas, boxes placed by their top-left corner in reference pixels,
// controls on them, a painter that records what is drawn, and a frame loop with the input latch installed.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputBindings.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiPainter.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui_test {

// Records every draw call, in order.
class RecordingPainter final : public UiPainter {
 public:
  struct Call {
    enum Kind { Sprite, Texture, Fill, Clip, Unclip } kind;
    const engine::Sprite* sprite = nullptr;
    Rect rect;
    Color color;
  };
  RecordingPainter() { calls.reserve(256); }
  void DrawSprite(const engine::Sprite* s, const Rect& r, const Color& c, float) override {
    calls.push_back({Call::Sprite, s, r, c});
  }
  void DrawTexture(SDL_Texture*, const Rect& r, const Color& c) override { calls.push_back({Call::Texture, nullptr, r, c}); }
  void FillRect(const Rect& r, const Color& c) override { calls.push_back({Call::Fill, nullptr, r, c}); }
  void SetClip(const Rect& r) override { calls.push_back({Call::Clip, nullptr, r, {}}); }
  void ClearClip() override { calls.push_back({Call::Unclip, nullptr, {}, {}}); }
  SDL_Renderer* renderer() const override { return nullptr; }
  float scale() const override { return 1; }
  std::vector<Call> calls;
};

// A pixel of a captured frame as 0xRRGGBB.
inline int PixelAt(const SDL_Surface* frame, int x, int y) {
  Uint8 r, g, b;
  SDL_GetRGB(static_cast<const Uint32*>(frame->pixels)[y * (frame->pitch / 4) + x], frame->format, &r, &g, &b);
  return (r << 16) | (g << 8) | b;
}

inline GameObject* MakeCanvas(const char* name = "Canvas", int sorting_order = 0) {
  GameObject* go = GameObject::Create(name);
  go->AddComponent<Canvas>()->sorting_order = sorting_order;
  return go;
}

// A box whose top-left corner is (x, y) of its parent's rect, w x h in size.
inline GameObject* MakeBox(GameObject* parent, const char* name, float x, float y, float w, float h) {
  GameObject* go = GameObject::Create(name, parent);
  auto* rl = go->AddComponent<RectLayout>();
  rl->anchor_min = rl->anchor_max = {0, 0};
  rl->pivot = {0, 0};
  rl->anchored_position = {x, y};
  rl->size_delta = {w, h};
  return go;
}

inline Button* MakeButton(GameObject* parent, const char* name, float x, float y, float w = 100, float h = 50) {
  GameObject* go = MakeBox(parent, name, x, y, w, h);
  go->AddComponent<Image>();
  return go->AddComponent<Button>();
}

// Device events as SDL delivers them; the window is 1920x1080 with the picture filling it, so window
// pixels are reference pixels.
inline void MouseButton(bool down, float x, float y) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.which = 0;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = static_cast<int>(x);
  e.button.y = static_cast<int>(y);
  InputSystem::HandleEvent(e);
  UiSystem::HandleEvent(e);
}
inline void MouseMove(float x, float y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = 0;
  e.motion.x = static_cast<int>(x);
  e.motion.y = static_cast<int>(y);
  InputSystem::HandleEvent(e);
  UiSystem::HandleEvent(e);
}
inline void Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x / 1920.0f;
  e.tfinger.y = y / 1080.0f;
  InputSystem::HandleEvent(e);
  UiSystem::HandleEvent(e);
}
inline void Key(SDL_Scancode scancode, SDL_Keycode key, bool down = true) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.sym = key;
  e.key.keysym.scancode = scancode;
  InputSystem::HandleEvent(e);
  UiSystem::HandleEvent(e);
}
inline void Type(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
  UiSystem::HandleEvent(e);
}

// World reset, quiet log, bindings for the names the interface reads, the input latch and the interface.
class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World::Reset();
    Log::SetQuiet(true);
    Log::SetCapture(200);
    Log::ClearCaptured();
    InputBindings b;
    for (const char* name : {"Horizontal", "Vertical"}) b.axes.emplace_back().name = name;
    for (const char* name : {"AButton", "XButton"}) b.buttons.emplace_back().name = name;
    InputSystem::SetBindings(b);
    InputSystem::Reset();
    InputSystem::Install();
    UiSystem::Install();
  }
  void TearDown() override {
    Input::ClearOverrides();
    World::Reset();
    UiSystem::Uninstall();
    InputSystem::Uninstall();
    InputSystem::Reset();
    Log::SetCapture(0);
  }
  // 0.02 s frames: exactly one physics step per frame.
  static void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) World::Get().Frame(0.02);
  }
  static UiSystem& Ui() { return UiSystem::Get(); }
};

}  // namespace engine::ui_test
