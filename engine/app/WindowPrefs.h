#pragma once
/// How the player left the game's window, so the next launch opens it the same way: fullscreen or not, and
/// the windowed size. Kept beside the saved game as window.json; not part of the saved game.
#include <string>

namespace engine {

struct WindowPrefs {
  bool fullscreen = false;
  int width = 1280;  ///< windowed client size, in screen coordinates
  int height = 720;
};

/// Reads the file. A missing file gives the defaults quietly; one that cannot be used gives them with one
/// warning naming it. Sizes are kept within 320x180 and 16384x16384.
WindowPrefs LoadWindowPrefs(const std::string& path);
/// Writes the file whole (through a temporary file renamed over it, so a crash leaves the old one). False,
/// with one warning, when it cannot be written.
bool SaveWindowPrefs(const std::string& path, const WindowPrefs& prefs);

}  // namespace engine
