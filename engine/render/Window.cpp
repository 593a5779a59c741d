#include "engine/render/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Letterbox.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"

namespace engine {

Window::~Window() { Close(); }

bool Window::IsWindowless(const char* driver, const char* asked) {
  if (!driver) return true;
  const std::string d = driver;
  if (d != "offscreen" && d != "dummy") return false;
  // Asked for by name (tests, capture tools): then drawing nowhere is what was wanted.
  return !(asked && SDL_strcasecmp(asked, driver) == 0);
}

bool ParseRendererChoice(std::string_view text, RendererChoice& out) {
  if (text == "auto") out = RendererChoice::Auto;
  else if (text == "software") out = RendererChoice::Software;
  else if (text == "accelerated") out = RendererChoice::Accelerated;
  else return false;
  return true;
}

bool Window::IsSoftwareRasteriser(std::string_view gl) {
  std::string lower(gl);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* name : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "lavapipe", "swiftshader"})
    if (lower.find(name) != std::string::npos) return true;
  return false;
}

std::string Window::ProbeOpenGl() {
  // A context of its own in a hidden window: SDL's renderer would tie the game window to OpenGL, and its
  // software renderer must then present through the same OpenGL.
  SDL_Window* probe = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!probe) return "";
  std::string name;
  if (SDL_GLContext gl = SDL_GL_CreateContext(probe)) {
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    if (auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString")))
      if (const unsigned char* text = get(kGlRenderer)) name = reinterpret_cast<const char*>(text);
    SDL_GL_DeleteContext(gl);
  }
  SDL_DestroyWindow(probe);
  return name;
}

bool Window::Open(const WindowOptions& o) {
  Close();
  error_.clear();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error_ = std::string("no display available (") + SDL_GetError() +
             "); run with --headless, or under a display server such as Xvfb";
    Log::Error(error_);
    return false;
  }
  video_started_ = true;
  if (IsWindowless(SDL_GetCurrentVideoDriver(), SDL_GetHint(SDL_HINT_VIDEODRIVER))) {
    // With no display SDL falls back to a driver that draws nowhere: the game would run unseen for ever.
    error_ = std::string("no display available (SDL found only its \"") + SDL_GetCurrentVideoDriver() +
             "\" video driver); run with --headless, or under a display server such as Xvfb";
    Log::Error(error_);
    Close();
    return false;
  }
  Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  int w = std::max(320, o.width), h = std::max(180, o.height);
  // A remembered size from a larger screen must still fit this one.
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w >= 320 && usable.h >= 180) {
    w = std::min(w, usable.w);
    h = std::min(h, usable.h);
  }
  window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!window_) {
    error_ = std::string("cannot open the game window: ") + SDL_GetError();
    Log::Error(error_);
    Close();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, 320, 180);
  if (!o.icon.empty()) SetIcon(o.icon);
  RendererChoice choice = o.renderer;
  reason_ = "asked for";
  if (choice == RendererChoice::Auto) {
    const char* driver_hint = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const std::string gl = driver_hint && *driver_hint ? std::string() : ProbeOpenGl();
    if (driver_hint && *driver_hint) {
      choice = RendererChoice::Accelerated;
      reason_ = std::string("SDL_RENDER_DRIVER asks for ") + driver_hint;
    } else if (!gl.empty() && IsSoftwareRasteriser(gl)) {
      choice = RendererChoice::Software;
      reason_ = "OpenGL here is " + gl + ", which draws on the CPU";
    } else {
      choice = RendererChoice::Accelerated;
      reason_ = gl.empty() ? std::string("no OpenGL to check") : "OpenGL here is " + gl;
    }
  }
  if (choice == RendererChoice::Software) {
    // Otherwise SDL presents the software renderer's frames through OpenGL, which on a CPU rasteriser
    // costs more than drawing them; must be set before the window's surface exists.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  } else {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE |
                                                    (o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
    if (!renderer_) {
      // No accelerated driver (remote sessions, a broken driver): the software renderer draws everything.
      reason_ = std::string("no accelerated renderer (") + SDL_GetError() + ")";
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
      renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
  }
  if (!renderer_) {
    error_ = std::string("cannot create a renderer for the game window: ") + SDL_GetError();
    Log::Error(error_);
    Close();
    return false;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_, &info);
  // The software renderer may report vsync that presenting to an X server (Xvfb) does not honour; the
  // frame cap then does the pacing, so a headless-looking display never spins a core.
  software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0 || std::string(info.name) == "software";
  vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && !software_;
  fullscreen_ = o.fullscreen;
  windowed_w_ = w;
  windowed_h_ = h;
  pacer_.Reset();
  Log::Info(std::string("renderer: ") + info.name + (vsync_ ? ", vsync" : "") + " (" + reason_ + ")");
  return true;
}

void Window::Close() {
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  renderer_ = nullptr;
  window_ = nullptr;
  if (video_started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  video_started_ = false;
}

bool Window::HandleEvent(const SDL_Event& e) {
  if (!window_) return false;
  if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
    SetFullscreen(!fullscreen_);
    return true;
  }
  if (e.type == SDL_WINDOWEVENT && e.window.windowID == SDL_GetWindowID(window_) &&
      e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
    // The render system reads the output size every frame; nothing else to do but keep the flag honest
    // when the window manager leaves fullscreen by itself.
    fullscreen_ = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    if (!fullscreen_) SDL_GetWindowSize(window_, &windowed_w_, &windowed_h_);
  }
  return false;
}

void Window::SetIcon(const std::string& asset_key) {
  if (!window_) return;
  std::string error;
  const Sprite* sprite = Sprite::Load(asset_key, error);
  // 64 pixels: window managers scale it down for title bars and up a little for switchers.
  SDL_Surface* icon = sprite ? TextureCache::Rasterise(*sprite, 64, 64) : nullptr;
  if (!icon) {
    Log::Warning("the window icon " + asset_key + " cannot be shown: " + (sprite ? SDL_GetError() : error));
    return;
  }
  SDL_SetWindowIcon(window_, icon);
  SDL_FreeSurface(icon);
}

void Window::SetFullscreen(bool on) {
  if (!window_) return;
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning(std::string("cannot switch fullscreen: ") + SDL_GetError());
    return;
  }
  fullscreen_ = on;
}

void Window::SetVsync(bool on) {
  if (!renderer_ || on == vsync_ || software_) return;
  if (SDL_RenderSetVSync(renderer_, on ? 1 : 0) != 0) {
    static bool warned = false;
    if (!warned) Log::Warning(std::string("this renderer cannot switch vsync: ") + SDL_GetError());
    warned = true;
    return;
  }
  vsync_ = on;
  pacer_.Reset();
}

void Window::WaitForNextFrame() {
  int fps = Time::targetFrameRate();
  if (fps <= 0) {
    if (vsync_) return;
    fps = 60;
  }
  pacer_.Wait(1'000'000'000u / static_cast<uint64_t>(fps));
}

void Window::OutputSize(int& w, int& h) const {
  w = h = 0;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
}

Rect Window::Letterbox() const {
  int w, h;
  OutputSize(w, h);
  return engine::Letterbox(w, h);
}

Vector2 Window::WindowToReference(float x, float y) const {
  if (!window_) return {};
  int ww = 0, wh = 0, ow = 0, oh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  OutputSize(ow, oh);
  if (ww <= 0 || wh <= 0) return {};
  const float px = x * static_cast<float>(ow) / ww, py = y * static_cast<float>(oh) / wh;
  const Rect lb = engine::Letterbox(ow, oh);
  if (lb.w <= 0 || lb.h <= 0) return {};
  return {(px - lb.x) * RenderContext::kReferenceWidth / lb.w, (py - lb.y) * RenderContext::kReferenceHeight / lb.h};
}

}  // namespace engine
