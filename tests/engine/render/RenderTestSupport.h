#pragma once
// Offscreen drawing for the render tests: a software renderer on a plain surface (no window, no display),
// solid-colour sprites made in memory, and pixel reads from the last frame.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"

namespace render_test {

struct Pixel {
  int r, g, b;
};

// An SVG of one filled shape covering its whole box (or a circle), size in world units.
inline std::unique_ptr<engine::Sprite> SolidSprite(const char* hex, float w_units = 1, float h_units = 1,
                                                   bool circle = false) {
  const int w = static_cast<int>(w_units * 100), h = static_cast<int>(h_units * 100);
  char buf[512];
  if (circle) {
    std::snprintf(buf, sizeof buf,
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" viewBox=\"0 0 %d %d\">"
                  "<ellipse cx=\"%d\" cy=\"%d\" rx=\"%d\" ry=\"%d\" fill=\"%s\"/></svg>",
                  w, h, w, h, w / 2, h / 2, w / 2, h / 2, hex);
  } else {
    std::snprintf(buf, sizeof buf,
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" viewBox=\"0 0 %d %d\">"
                  "<rect width=\"%d\" height=\"%d\" fill=\"%s\"/></svg>",
                  w, h, w, h, w, h, hex);
  }
  std::string text(buf);
  std::string error;
  auto s = engine::Sprite::FromBytes(std::string("test/") + hex, engine::Sprite::Format::Svg,
                                     std::vector<unsigned char>(text.begin(), text.end()), error);
  EXPECT_TRUE(s) << error;
  return s;
}

// 320x180 output; the camera shows 6.4 x 3.6 world units, 50 pixels per unit, centred on the origin.
class OffscreenTest : public ::testing::Test {
 protected:
  static constexpr int kW = 320, kH = 180;
  static constexpr float kPpu = 50;

  void SetUp() override {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    engine::World::Reset();
    engine::Log::SetQuiet(true);
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface_, nullptr);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    system_ = std::make_unique<engine::RenderSystem>(renderer_);
    system_->SetPresentEnabled(false);
  }
  void TearDown() override {
    if (frame_) SDL_FreeSurface(frame_);
    engine::World::Reset();
    system_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    engine::Log::SetQuiet(false);
  }

  engine::Camera* MakeCamera(engine::Color background = engine::Color::Black()) {
    engine::GameObject* go = engine::GameObject::Create("Main Camera");
    auto* cam = go->AddComponent<engine::Camera>();
    cam->orthographic_size = 1.8f;
    cam->background_color = background;
    return cam;
  }

  // Runs one world frame (lifecycle and particles) and draws it.
  void Frame() {
    engine::World::Get().Frame(0.02);
    Draw();
  }
  void Draw() {
    system_->RenderFrame();
    if (frame_) SDL_FreeSurface(frame_);
    frame_ = system_->CaptureFrame();
    ASSERT_NE(frame_, nullptr);
  }

  // The pixel of the last frame at a world point.
  Pixel AtWorld(float x, float y) const { return AtPixel(static_cast<int>(kW / 2 + x * kPpu), static_cast<int>(kH / 2 - y * kPpu)); }
  Pixel AtPixel(int x, int y) const {
    const auto* row = static_cast<const Uint8*>(frame_->pixels) + y * frame_->pitch;
    const Uint32 v = reinterpret_cast<const Uint32*>(row)[x];
    return {static_cast<int>((v >> 16) & 0xff), static_cast<int>((v >> 8) & 0xff), static_cast<int>(v & 0xff)};
  }

  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<engine::RenderSystem> system_;
  SDL_Surface* frame_ = nullptr;
};

inline bool Near(Pixel p, int r, int g, int b, int tol = 6) {
  return std::abs(p.r - r) <= tol && std::abs(p.g - g) <= tol && std::abs(p.b - b) <= tol;
}

inline std::ostream& operator<<(std::ostream& o, const Pixel& p) {
  return o << "(" << p.r << ", " << p.g << ", " << p.b << ")";
}

}  // namespace render_test
