#pragma once
/// The game's window and its SDL renderer: windowed or fullscreen (F11 toggles), resizable, vsync on or
/// off, and the frame-rate cap. The picture is drawn 16:9 and letterboxed by the render system.
///
/// Headless runs make no window. Open() is the only call that needs a display.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/platform/FramePacer.h"
#include "engine/render/Rect.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace engine {

/// Which SDL renderer draws the game. Auto takes the accelerated one on a graphics card and SDL's software
/// renderer where the only OpenGL is a rasteriser running on the CPU (Mesa's llvmpipe, softpipe, swrast):
/// there the software renderer draws the same frames on one core in a tenth of the time.
enum class RendererChoice { Auto, Software, Accelerated };

/// "auto", "software" or "accelerated" (the command line's and PORCELAIN_RENDERER's words); false for
/// anything else.
[[nodiscard]] bool ParseRendererChoice(std::string_view text, RendererChoice& out);

struct WindowOptions {
  std::string title = "Porcelain";
  int width = 1280;  ///< client size in screen coordinates when windowed
  int height = 720;
  bool fullscreen = false;  ///< borderless fullscreen at the desktop's size
  bool vsync = true;
  bool resizable = true;
  RendererChoice renderer = RendererChoice::Auto;
  std::string icon;  ///< asset key of the window's icon (SVG or PNG); empty for the system's default
};

class Window {
 public:
  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Starts SDL video and opens the window and its renderer. Returns false, having logged one clear
  /// message (also kept in lastError()), when no display is available or the window cannot be made.
  [[nodiscard]] bool Open(const WindowOptions& options);
  /// Whether SDL's video driver draws nowhere (its offscreen or dummy driver, which it falls back to when
  /// there is no display) without the user having asked for it by name in SDL_VIDEODRIVER.
  static bool IsWindowless(const char* current_driver, const char* asked_driver);
  /// Whether an OpenGL renderer string (GL_RENDERER) names a rasteriser that runs on the CPU.
  static bool IsSoftwareRasteriser(std::string_view gl_renderer);
  /// The GL_RENDERER string of the OpenGL this display gives, read through a hidden window; empty when
  /// there is no OpenGL. Needs SDL video started.
  static std::string ProbeOpenGl();
  /// Destroys the renderer and the window. The render system must already be gone.
  void Close();
  bool isOpen() const { return window_ != nullptr; }
  const std::string& lastError() const { return error_; }

  /// Handles the window's own events: F11 toggles fullscreen, size changes are noted. Returns true for
  /// an event it consumed (F11). Pass every event; the others are left to input.
  bool HandleEvent(const SDL_Event& e);

  /// Shows the sprite under the asset key as the window's icon. A missing or broken file is logged once
  /// and leaves the system's icon.
  void SetIcon(const std::string& asset_key);

  void SetFullscreen(bool on);
  bool fullscreen() const { return fullscreen_; }
  /// The client size the window last had while not fullscreen (what it returns to from fullscreen).
  void WindowedSize(int& w, int& h) const {
    w = windowed_w_;
    h = windowed_h_;
  }
  /// Turns vsync on or off (renderers that cannot switch keep their setting and log once; the software
  /// renderer is always paced by the frame cap).
  void SetVsync(bool on);
  bool vsync() const { return vsync_; }

  /// Sleeps until the next frame is due at Time::targetFrameRate(); 0 or less means vsync paces the frames
  /// (no sleep) or, with vsync off, 60 frames per second. Call once per frame, after presenting.
  void WaitForNextFrame();
  /// Whether SDL's software renderer draws (chosen, asked for, or the only one that could be made).
  bool software() const { return software_; }
  /// Why this renderer draws, as the log says it ("a graphics card", "asked for", ...).
  const std::string& rendererReason() const { return reason_; }

  SDL_Window* sdl() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }
  /// The renderer's output size in pixels (larger than the window's size on high-density screens).
  void OutputSize(int& w, int& h) const;
  /// The 16:9 picture in output pixels.
  Rect Letterbox() const;
  /// A window position (mouse and touch events, in screen coordinates) in 1920x1080 reference pixels.
  Vector2 WindowToReference(float x, float y) const;

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool fullscreen_ = false;
  int windowed_w_ = 0, windowed_h_ = 0;
  bool vsync_ = true;
  bool video_started_ = false;
  bool software_ = false;
  std::string error_;
  std::string reason_;
  FramePacer pacer_;
};

}  // namespace engine
