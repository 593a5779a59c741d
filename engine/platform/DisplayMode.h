#pragma once
/// The window's fullscreen switch, for the game's options: the program's window registers itself while it
/// is open. Without one (headless runs, tests that register none) there is nothing to switch.
#include <functional>

namespace engine {

class DisplayMode {
 public:
  struct Handler {
    std::function<bool()> fullscreen;           ///< whether the window fills the screen now
    std::function<void(bool on)> set_fullscreen;  ///< switches it (the window logs a refusal)
  };
  /// Registers the window; an empty handler unregisters it.
  static void SetHandler(Handler h) { handler() = std::move(h); }
  static bool Available() { return handler().fullscreen && handler().set_fullscreen; }
  /// False without a window.
  static bool fullscreen() { return Available() && handler().fullscreen(); }
  /// Does nothing without a window.
  static void SetFullscreen(bool on) {
    if (Available()) handler().set_fullscreen(on);
  }

 private:
  static Handler& handler() {
    static Handler h;
    return h;
  }
};

}  // namespace engine
