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

/// Reads the file. A missing file gives the defaults quietly; one that cannot be used (not JSON, a link, a
/// FIFO or anything but a regular file) gives them with one warning naming it, without waiting on it.
/// Sizes are kept within 320x180 and 16384x16384.
WindowPrefs LoadWindowPrefs(const std::string& path);
/// Writes the file whole, the way the saved game is written: a new temporary file (never a link or a
/// leftover written through) renamed over it, so a crash leaves the old one. False, with one warning, when
/// it cannot be written.
bool SaveWindowPrefs(const std::string& path, const WindowPrefs& prefs);

}  // namespace engine
